// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QSize>

namespace pictures {

// A picture decoded when the program was built, kept in the program's
// read-only data in the layout a pixmap on the screen uses.
struct BakedPicture {
    int width = 0;
    int height = 0;
    QImage::Format format = QImage::Format_Invalid;
    const quint32 *pixels = nullptr;

    // The picture's top-left part of the given size, cut to the picture,
    // over the pixels themselves: neither the image nor a pixmap made from
    // it copies them.
    QImage image(QSize part) const;
    QImage image() const { return image(QSize(width, height)); }
};

// The pictures a screen at 1x shows while the program starts, so that
// starting decodes none: decoded when the program is built, from the same
// files and by the same code as the pictures decoded while it runs.
namespace baked {
extern const BakedPicture sky;
extern const BakedPicture crystal; // keyed out
extern const BakedPicture okGlyph; // keyed out
extern const BakedPicture icon32;
extern const BakedPicture icon64;
extern const BakedPicture icon128;
} // namespace baked

} // namespace pictures
