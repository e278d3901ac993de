// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictures.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QImageReader>

#include <optional>

namespace pictures {

namespace {

QRgb bottomLeft(const QImage &image)
{
    return image.pixel(0, image.height() - 1);
}

QPixmap keyedOut(const QImage &image, QRgb key)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(pixmap.createMaskFromColor(QColor::fromRgb(key)));
    return pixmap;
}

QIcon makeOkGlyph()
{
    // Two square glyphs side by side, enabled then disabled, sharing the
    // strip's transparent colour.
    const QImage strip = decode(Picture::OkGlyph);
    const int side = strip.height();
    const QRgb key = bottomLeft(strip);
    QIcon icon;
    icon.addPixmap(keyedOut(strip.copy(0, 0, side, side), key), QIcon::Normal);
    icon.addPixmap(keyedOut(strip.copy(side, 0, side, side), key), QIcon::Disabled);
    return icon;
}

// Pixmaps must not outlive the application object, so the decoded pictures
// are dropped when it goes rather than at static destruction.
struct Store {
    std::optional<QPixmap> sky;
    std::optional<QPixmap> crystal;
    std::optional<QIcon> okGlyph;
    std::optional<QIcon> programIcon;
    std::optional<QPixmap> photo;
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

} // namespace

QString resourcePath(Picture picture)
{
    switch (picture) {
    case Picture::Sky:
        return QStringLiteral(":/pictures/sky.jpg");
    case Picture::Crystal:
        return QStringLiteral(":/pictures/crystal.bmp");
    case Picture::OkGlyph:
        return QStringLiteral(":/pictures/okglyph.bmp");
    case Picture::ProgramIcon:
        return QStringLiteral(":/pictures/icon.png");
    case Picture::Photo:
        return QStringLiteral(":/pictures/about.jpg");
    }
    Q_UNREACHABLE();
    return {};
}

QImage decode(Picture picture, const QRect &part)
{
    QImageReader reader(resourcePath(picture));
    // The JPEG decoder skips what lies outside the part instead of decoding
    // the whole picture and cutting it.
    if (part.isValid())
        reader.setClipRect(part.intersected(QRect(QPoint(), reader.size())));
    const QImage image = reader.read();
    if (image.isNull()) {
        qFatal("vazevuz: cannot decode %s: %s", qPrintable(resourcePath(picture)),
               qPrintable(reader.errorString()));
    }
    return image;
}

const QPixmap &sky(QSize shown)
{
    std::optional<QPixmap> &cached = theStore().sky;
    if (!cached || !QRect(QPoint(), cached->size()).contains(QRect(QPoint(), shown))) {
        const QSize wanted = cached ? cached->size().expandedTo(shown) : shown;
        cached = QPixmap::fromImage(decode(Picture::Sky, QRect(QPoint(), wanted)));
    }
    return *cached;
}

const QPixmap &crystal()
{
    return once(&Store::crystal, [] {
        const QImage image = decode(Picture::Crystal);
        return keyedOut(image, bottomLeft(image));
    });
}

const QIcon &okGlyph()
{
    return once(&Store::okGlyph, makeOkGlyph);
}

const QIcon &programIcon()
{
    return once(&Store::programIcon, [] { return QIcon(QPixmap::fromImage(decode(Picture::ProgramIcon))); });
}

const QPixmap &photo()
{
    return once(&Store::photo, [] { return QPixmap::fromImage(decode(Picture::Photo)); });
}

} // namespace pictures
