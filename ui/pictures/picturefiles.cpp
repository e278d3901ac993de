// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picturefiles.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QResource>

#include "jpegreader.h"

namespace pictures {

namespace {

// The threshold is warning, so the debug line in decodeFile() stays silent unless logging rules
// enable the category.
Q_LOGGING_CATEGORY(lcPictures, "vazevuz.pictures", QtWarningMsg)

[[noreturn]] void cannotDecode(const QString &path, const QString &why)
{
    qFatal("vazevuz: cannot decode %s: %s", qPrintable(path), qPrintable(why));
}

QImage decodeJpeg(const QString &path, const QRect &part)
{
    // Points into the program's own data unless rcc compressed the file.
    const QByteArray bytes = QResource(path).uncompressedData();
    // The reader only views the bytes, so they must live until it returns; the image it gives back
    // has pixels of its own.
    const JpegReader::Result result = JpegReader::read(bytes, part);
    if (result.image.isNull())
        cannotDecode(path, result.error);
    return result.image;
}

QImage readWithQt(const QString &path, const QRect &part)
{
    // Told the format: guessing it from the content would load every image
    // plugin to ask each one.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    // The suffix alone picks the format, so a file whose content does not match its suffix fails
    // to decode and stops the program.
    reader.setAutoDetectImageFormat(false);
    // The default part is invalid and sets no clip. A part of 100 x 100 from the corner of a 64 x
    // 64 picture is cut to 64 x 64.
    if (part.isValid())
        reader.setClipRect(part.intersected(QRect(QPoint(), reader.size())));
    QImage image = reader.read();
    if (image.isNull())
        cannotDecode(path, reader.errorString());
    return image;
}

} // namespace

// The program icon has no @2x file: its double density is the separate 64-pixel picture.
QString resourcePath(Picture picture, Density density)
{
    const bool twice = density == Density::Double;
    switch (picture) {
    case Picture::Sky:
        return twice ? QStringLiteral(":/pictures/sky@2x.jpg") : QStringLiteral(":/pictures/sky.jpg");
    case Picture::Crystal:
        return twice ? QStringLiteral(":/pictures/crystal@2x.bmp") : QStringLiteral(":/pictures/crystal.bmp");
    case Picture::OkGlyph:
        return twice ? QStringLiteral(":/pictures/okglyph@2x.bmp") : QStringLiteral(":/pictures/okglyph.bmp");
    case Picture::ProgramIcon:
        return twice ? QStringLiteral(":/pictures/icon-64.png") : QStringLiteral(":/pictures/icon.png");
    case Picture::Photo:
        return twice ? QStringLiteral(":/pictures/about@2x.jpg") : QStringLiteral(":/pictures/about.jpg");
    }
    Q_UNREACHABLE();
    return {};
}

// The part counts pixels of the chosen file, so at double density an area of 100 x 50 units needs
// a part of 200 x 100, as sky() passes.
QImage decode(Picture picture, const QRect &part, Density density)
{
    return decodeFile(resourcePath(picture, density), part);
}

// Only the exact ending ".jpg" goes to libjpeg; any other, even ".jpeg", goes through Qt. Callers
// need no null check, as both readers stop the program on failure.
QImage decodeFile(const QString &path, const QRect &part)
{
    qCDebug(lcPictures, "decoding %s", qPrintable(path));
    return path.endsWith(u".jpg") ? decodeJpeg(path, part) : readWithQt(path, part);
}

QImage keyedOut(const QImage &image)
{
    // RGB32 gives every pixel the same alpha, so whole words can be compared as colours.
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    QImage keyed = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The match is exact: with a key of 0xffffffff, a pixel of 0xfffefefe stays opaque. The image
    // must not be empty, or there is no corner to read.
    const QRgb key = source.pixel(0, source.height() - 1);
    for (int y = 0; y < keyed.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if (from[x] == key)
                to[x] = 0;
        }
    }
    return keyed;
}

// An image already in the right format is not converted: keyedOut() results and JPEG pictures pass
// straight through.
QImage forScreen(const QImage &image)
{
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

} // namespace pictures
