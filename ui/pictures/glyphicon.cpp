// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later
#include "glyphicon.h"

#include <QPainter>
#include <QStyle>

// Keeps only the decoder; nothing is decoded until halves() first needs a strip. Copies of the
// engine share the same Strips.
GlyphIcon::GlyphIcon(Decode decode)
    : m_strips(std::make_shared<Strips>(Strips{std::move(decode), {}}))
{
}

// Scale must be 1 or 2, since scale - 1 indexes the two slots. A filled slot is never cleared, so
// the reference lasts as long as the shared strips.
const GlyphIcon::Halves &GlyphIcon::halves(int scale)
{
    std::optional<Halves> &slot = m_strips->byScale[scale - 1];
    if (!slot) {
        const QPixmap strip = m_strips->decode(scale);
        // The height gives the side of one half: a 32 x 16 strip splits at x = 16.
        const int square = strip.height();
        slot = Halves{strip.copy(0, 0, square, square), strip.copy(square, 0, square, square)};
    }
    return *slot;
}

// Multiplies the 1x side instead of measuring the 2x strip, so size questions never decode that
// one.
int GlyphIcon::side(int scale)
{
    return halves(1).enabled.width() * scale;
}

QPixmap GlyphIcon::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State)
{
    // Asked for more pixels than the 1x glyph has: the window's device pixel
    // ratio is above 1.
    const int scale = qMax(size.width(), size.height()) > side(1) ? 2 : 1;
    const Halves &glyph = halves(scale);
    const QPixmap &picture = mode == QIcon::Disabled ? glyph.disabled : glyph.enabled;
    // Pictures are shrunk but never enlarged. With a 16-pixel 1x glyph, a request for 24 scales
    // the 32-pixel one down, and a request for 40 gets 32.
    if (picture.width() <= size.width() && picture.height() <= size.height())
        return picture;
    return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void GlyphIcon::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal ratio = painter->device()->devicePixelRatio();
    QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    // Set on a local copy, so the cached half keeps its own ratio.
    picture.setDevicePixelRatio(ratio);
    const QSize shown = (QSizeF(picture.size()) / ratio).toSize();
    painter->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, shown, rect), picture);
}

QSize GlyphIcon::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    const QSize largest(side(2), side(2));
    return largest.width() <= size.width() && largest.height() <= size.height()
        ? largest
        : largest.scaled(size, Qt::KeepAspectRatio);
}

QList<QSize> GlyphIcon::availableSizes(QIcon::Mode, QIcon::State)
{
    return {QSize(side(1), side(1)), QSize(side(2), side(2))};
}

QIconEngine *GlyphIcon::clone() const
{
    return new GlyphIcon(*this);
}

QString GlyphIcon::key() const
{
    return QStringLiteral("GlyphIcon");
}
