// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QPixmap>

#include "picturefiles.h"

// The pictures carried inside the program, ready to show. Each is made once,
// on first use, and shared by every control that shows it.
//
// At 1x the pictures shown while the program starts were decoded when it
// was built and are shown from the program's own data. Screens scaled to
// more than 100 % get pictures with more pixels: the 2x form at 2x and
// above, and between 1x and 2x the 2x form scaled down smoothly. A 2x form
// is decoded only when a window at such a device pixel ratio shows it.
namespace pictures {

// The sky as far as a window shows it, from its top-left corner: decoding
// only the rows and columns that some window shows saves time and memory.
// All windows at one device pixel ratio share one pixmap, made again only if
// a later window showed more of the sky than the first.
const QPixmap &sky(QSize shown, qreal devicePixelRatio = 1);
const QPixmap &crystal(qreal devicePixelRatio = 1); // white keyed out
const QPixmap &photo(qreal devicePixelRatio = 1);
// Enabled and disabled check marks, olive keyed out; the icon picks the form
// by the pixels a button asks for.
const QIcon &okGlyph();
// 32, 64 and 128 pixels square, for the window manager to choose from.
const QIcon &programIcon();

} // namespace pictures
