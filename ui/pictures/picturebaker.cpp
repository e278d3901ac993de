// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

// Run by the build: decodes the pictures a screen at 1x shows while the
// program starts and writes their pixels out as C++, which the program is
// then built with.
//
// usage: picturebaker OUTPUT.cpp

#include <QSaveFile>

#include <cstdio>

#include "picturefiles.h"

using pictures::Density;
using pictures::Picture;

namespace {

// One picture to write out. The name becomes a C++ identifier in the generated code, so it must
// match an extern declaration, or the program does not link.
struct Bake {
    const char *name; // as bakedpictures.h declares it
    QString path;
    bool keyed = false;
};

// Covers the two formats forScreen() returns. Both use 32 bits a pixel, which the quint32 array
// and the row cast in baked() depend on.
QByteArray formatName(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
        return "QImage::Format_RGB32";
    case QImage::Format_ARGB32_Premultiplied:
        return "QImage::Format_ARGB32_Premultiplied";
    default:
        qFatal("picturebaker: unexpected pixel format %d", int(format));
    }
}

// The text starts and ends inside an unnamed namespace, so that pieces can be joined in any order.
// main() opens the first one and closes the last.
QByteArray baked(const Bake &bake)
{
    QImage image = pictures::decodeFile(bake.path);
    if (bake.keyed)
        image = pictures::keyedOut(image);
    image = pictures::forScreen(image);

    const QByteArray pixels = QByteArray(bake.name) + "Pixels";
    QByteArray out = "// " + bake.path.toUtf8() + (bake.keyed ? ", keyed out" : "") + "\n";
    out += "alignas(16) const quint32 " + pixels + "[] = {";
    for (int y = 0; y < image.height(); ++y) {
        // Rows are written one after another without padding, because BakedPicture::image() takes
        // the stride to be width times four bytes.
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        out += '\n';
        // Padding to eight digits keeps leading zeros: a keyed-out pixel becomes 0x00000000u.
        for (int x = 0; x < image.width(); ++x)
            out += "0x" + QByteArray::number(row[x], 16).rightJustified(8, '0') + "u,";
    }
    out += "\n};\n";
    // Leaves the unnamed namespace, as the picture must be defined in pictures::baked, where the
    // header declares it; the pixel array stays private to the generated file.
    out += "} // namespace\nnamespace baked {\n";
    out += "const BakedPicture " + QByteArray(bake.name) + "{" + QByteArray::number(image.width()) + ", "
        + QByteArray::number(image.height()) + ", " + formatName(image.format()) + ", " + pixels + "};\n";
    out += "} // namespace baked\nnamespace {\n\n";
    return out;
}

} // namespace

// Returns 2 for wrong usage and 1 when the output cannot be written. A picture that does not
// decode ends the run before the output is opened.
int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: picturebaker OUTPUT.cpp\n", stderr);
        return 2;
    }
    const Bake bakes[] = {
        {"sky", pictures::resourcePath(Picture::Sky)},
        {"crystal", pictures::resourcePath(Picture::Crystal), true},
        {"okGlyph", pictures::resourcePath(Picture::OkGlyph), true},
        {"icon32", pictures::resourcePath(Picture::ProgramIcon)},
        {"icon64", pictures::resourcePath(Picture::ProgramIcon, Density::Double)},
        {"icon128", QStringLiteral(":/pictures/icon-128.png")},
    };

    QByteArray out = "// Written by picturebaker when the program is built, from the pictures in assets/.\n\n"
                     "#include \"pictures/bakedpictures.h\"\n\nnamespace pictures {\nnamespace {\n\n";
    for (const Bake &bake : bakes)
        out += baked(bake);
    out += "} // namespace\n} // namespace pictures\n";

    // QSaveFile replaces the target only on commit(), so a failed write leaves an earlier output
    // as it was.
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "picturebaker: cannot write %s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
