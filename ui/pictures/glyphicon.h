// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIconEngine>
#include <QPixmap>

#include <array>
#include <functional>
#include <memory>
#include <optional>

// A button glyph kept as a strip of two square pictures, enabled then
// disabled, at one and at two pixels per unit. Each strip is decoded the first time a button asks for its
// pixels, so a screen at 1x never decodes the 2x one; between 1x and 2x the
// 2x glyph is scaled down smoothly.
class GlyphIcon : public QIconEngine
{
public:
    // The strip at 1 or 2 pixels per unit, ready to draw.
    using Decode = std::function<QPixmap(int scale)>;

    explicit GlyphIcon(Decode decode);

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;

private:
    struct Halves {
        QPixmap enabled;
        QPixmap disabled;
    };
    // Shared by the copies a QIcon makes, so that the strips are decoded
    // once.
    struct Strips {
        Decode decode;
        std::array<std::optional<Halves>, 2> byScale;
    };

    const Halves &halves(int scale);
    int side(int scale);

    std::shared_ptr<Strips> m_strips;
};
