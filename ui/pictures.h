// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

// The pictures carried inside the program. Each is decoded once, on first
// use, and shared by every control that shows it; a picture that does not
// decode stops the program with a message rather than leave a window blank.
namespace pictures {

enum class Picture { Sky, Crystal, OkGlyph, ProgramIcon, Photo };

QString resourcePath(Picture picture);
// The whole picture, or only a part of it.
QImage decode(Picture picture, const QRect &part = QRect());

// The sky as far as a window shows it, from its top-left corner: decoding
// only the rows and columns that some window shows saves start-up time and
// memory. All windows share one pixmap, decoded again only if a later window
// showed more of the sky than the first.
const QPixmap &sky(QSize shown);
const QPixmap &crystal();     // white keyed out
const QIcon &okGlyph();       // enabled and disabled check marks
const QIcon &programIcon();
const QPixmap &photo();

} // namespace pictures
