// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// The picture files carried inside the program, and how they become pixels:
// the same code whether a picture is decoded while the program runs or while
// it is built. A picture that does not decode stops the program with a
// message rather than leave a window blank. The category "vazevuz.pictures"
// logs every decoding.
namespace pictures {

enum class Picture {
    Sky,
    Crystal,
    OkGlyph,
    ProgramIcon,
    Photo
};

// Pixels per unit of the layout: the @2x files carry twice as many.
enum class Density {
    Single,
    Double
};

QString resourcePath(Picture picture, Density density = Density::Single);
// The whole picture, or only a part of it, in the picture's own pixels.
QImage decode(Picture picture, const QRect &part = QRect(), Density density = Density::Single);
QImage decodeFile(const QString &path, const QRect &part = QRect());

// The picture with every pixel of the colour in its bottom-left corner made
// transparent.
QImage keyedOut(const QImage &image);
// In the layout a pixmap on the screen keeps its pixels in, so that making
// the pixmap copies nothing.
QImage forScreen(const QImage &image);

} // namespace pictures
