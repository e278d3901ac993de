// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictures.h"

#include <QCoreApplication>

#include <functional>
#include <map>
#include <optional>

#include "bakedpictures.h"
#include "glyphicon.h"

namespace pictures {

namespace {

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

// A picture decoded when the program was built, as it is.
QPixmap shown(const BakedPicture &picture)
{
    return QPixmap::fromImage(picture.image());
}

// A picture decoded now, keyed out.
QPixmap keyedPixmap(Picture picture, Density density)
{
    return QPixmap::fromImage(keyedOut(decode(picture, QRect(), density)));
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

} // namespace

QImage BakedPicture::image(QSize part) const
{
    const QSize size = part.boundedTo(QSize(width, height));
    return QImage(reinterpret_cast<const uchar *>(pixels), size.width(), size.height(),
                  width * static_cast<qsizetype>(sizeof(quint32)), format);
}

const QPixmap &sky(QSize shown, qreal devicePixelRatio)
{
    const qreal ratio = pictureRatio(devicePixelRatio);
    QPixmap &cached = theStore().sky[ratio];
    const QSize had = cached.deviceIndependentSize().toSize();
    if (cached.isNull() || !QRect(QPoint(), had).contains(QRect(QPoint(), shown))) {
        const QSize wanted = cached.isNull() ? shown : had.expandedTo(shown);
        cached = atRatio(ratio, [wanted](Density density) {
            if (density == Density::Single)
                return QPixmap::fromImage(baked::sky.image(wanted));
            return QPixmap::fromImage(decode(Picture::Sky, QRect(QPoint(), wanted * 2), density));
        });
    }
    return cached;
}

const QPixmap &crystal(qreal devicePixelRatio)
{
    return onceAtRatio(&Store::crystal, devicePixelRatio, [](Density density) {
        return density == Density::Single ? shown(baked::crystal) : keyedPixmap(Picture::Crystal, density);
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
        // Both halves share the strip's key colour.
        return QIcon(new GlyphIcon(
            [](int scale) { return scale == 1 ? shown(baked::okGlyph) : keyedPixmap(Picture::OkGlyph, Density::Double); }));
    });
}

const QIcon &programIcon()
{
    return once(&Store::programIcon, [] {
        QIcon icon;
        for (const BakedPicture *picture : {&baked::icon32, &baked::icon64, &baked::icon128})
            icon.addPixmap(shown(*picture));
        return icon;
    });
}

} // namespace pictures
