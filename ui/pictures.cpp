// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictures.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QResource>

#include <functional>
#include <map>
#include <optional>

#include "glyphicon.h"
#include "jpegreader.h"

namespace pictures {

namespace {

Q_LOGGING_CATEGORY(lcPictures, "vazevuz.pictures", QtWarningMsg)

QRgb bottomLeft(const QImage &image)
{
    return image.pixel(0, image.height() - 1);
}

// A picture whose every pixel of the key colour is transparent.
QPixmap keyedOut(const QImage &image, QRgb key)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(pixmap.createMaskFromColor(QColor::fromRgb(key)));
    return pixmap;
}

// The ratio a picture is made for: 1 and 2 have pictures of their own, the
// ratios between them a scaled 2x one; above 2 the 2x one is scaled up when
// it is drawn.
qreal pictureRatio(qreal devicePixelRatio)
{
    return qBound(1.0, devicePixelRatio, 2.0);
}

Density sourceDensity(qreal ratio)
{
    return ratio > 1 ? Density::Double : Density::Single;
}

// A picture decoded at the density of its ratio, brought to that ratio.
QPixmap atRatio(qreal ratio, const std::function<QPixmap(Density)> &make)
{
    QPixmap pixmap = make(sourceDensity(ratio));
    if (ratio > 1 && ratio < 2) {
        const QSize size = (QSizeF(pixmap.size()) * ratio / 2).toSize();
        pixmap = pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// Pixmaps must not outlive the application object, so the decoded pictures
// are dropped when it goes rather than at static destruction.
struct Store {
    // By the ratio they are made for.
    std::map<qreal, QPixmap> sky;
    std::map<qreal, QPixmap> crystal;
    std::map<qreal, QPixmap> photo;
    std::optional<QIcon> okGlyph;
    std::optional<QIcon> programIcon;
};

Store *store = nullptr;

Store &theStore()
{
    if (!store) {
        store = new Store;
        qAddPostRoutine([] {
            delete store;
            store = nullptr;
        });
    }
    return *store;
}

template<typename T, typename Make>
const T &once(std::optional<T> Store::*slot, Make make)
{
    std::optional<T> &value = theStore().*slot;
    if (!value)
        value = make();
    return *value;
}

const QPixmap &onceAtRatio(std::map<qreal, QPixmap> Store::*slot, qreal devicePixelRatio,
                           const std::function<QPixmap(Density)> &make)
{
    const qreal ratio = pictureRatio(devicePixelRatio);
    std::map<qreal, QPixmap> &byRatio = theStore().*slot;
    auto found = byRatio.find(ratio);
    if (found == byRatio.end())
        found = byRatio.emplace(ratio, atRatio(ratio, make)).first;
    return found->second;
}

[[noreturn]] void cannotDecode(const QString &path, const QString &why)
{
    qFatal("vazevuz: cannot decode %s: %s", qPrintable(path), qPrintable(why));
}

QImage decodeJpeg(const QString &path, const QRect &part)
{
    qCDebug(lcPictures, "decoding %s", qPrintable(path));
    // Points into the program's own data unless rcc compressed the file.
    const QByteArray bytes = QResource(path).uncompressedData();
    const JpegReader::Result result = JpegReader::read(bytes, part);
    if (result.image.isNull())
        cannotDecode(path, result.error);
    return result.image;
}

QImage readWithQt(const QString &path, const QRect &part)
{
    qCDebug(lcPictures, "decoding %s", qPrintable(path));
    // Told the format: guessing it from the content would load every image
    // plugin to ask each one.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    if (part.isValid())
        reader.setClipRect(part.intersected(QRect(QPoint(), reader.size())));
    QImage image = reader.read();
    if (image.isNull())
        cannotDecode(path, reader.errorString());
    return image;
}

} // namespace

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

QImage decode(Picture picture, const QRect &part, Density density)
{
    const QString path = resourcePath(picture, density);
    const bool jpeg = picture == Picture::Sky || picture == Picture::Photo;
    return jpeg ? decodeJpeg(path, part) : readWithQt(path, part);
}

const QPixmap &sky(QSize shown, qreal devicePixelRatio)
{
    const qreal ratio = pictureRatio(devicePixelRatio);
    QPixmap &cached = theStore().sky[ratio];
    const QSize had = cached.deviceIndependentSize().toSize();
    if (cached.isNull() || !QRect(QPoint(), had).contains(QRect(QPoint(), shown))) {
        const QSize wanted = cached.isNull() ? shown : had.expandedTo(shown);
        cached = atRatio(ratio, [wanted](Density density) {
            const int scale = density == Density::Double ? 2 : 1;
            return QPixmap::fromImage(decode(Picture::Sky, QRect(QPoint(), wanted * scale), density));
        });
    }
    return cached;
}

const QPixmap &crystal(qreal devicePixelRatio)
{
    return onceAtRatio(&Store::crystal, devicePixelRatio, [](Density density) {
        const QImage image = decode(Picture::Crystal, QRect(), density);
        return keyedOut(image, bottomLeft(image));
    });
}

const QPixmap &photo(qreal devicePixelRatio)
{
    return onceAtRatio(&Store::photo, devicePixelRatio,
                       [](Density density) { return QPixmap::fromImage(decode(Picture::Photo, QRect(), density)); });
}

const QIcon &okGlyph()
{
    return once(&Store::okGlyph, [] {
        return QIcon(new GlyphIcon([](int scale) {
            // Both halves share the strip's key colour.
            const QImage strip = decode(Picture::OkGlyph, QRect(), scale == 2 ? Density::Double : Density::Single);
            return keyedOut(strip, bottomLeft(strip));
        }));
    });
}

const QIcon &programIcon()
{
    return once(&Store::programIcon, [] {
        QIcon icon;
        for (const char *path : {":/pictures/icon.png", ":/pictures/icon-64.png", ":/pictures/icon-128.png"})
            icon.addPixmap(QPixmap::fromImage(readWithQt(QString::fromLatin1(path), QRect())));
        return icon;
    });
}

} // namespace pictures
