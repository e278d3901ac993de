// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "radioringstyle.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

#include "contrast.h"

namespace {

QColor mixed(const QColor &from, const QColor &to, double share)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share));
}

constexpr double wantedContrast = 3.2; // a little over 3:1, as edges blur

// The colour nearest the window, on the way to the window's text, that
// stands out from the window enough.
QColor ringColor(const QPalette &palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    for (int step = 1; step <= 20; ++step) {
        const QColor candidate = mixed(window, text, step / 20.0);
        if (contrast(candidate, window) >= wantedContrast)
            return candidate;
    }
    return text;
}

} // namespace

RadioRingStyle::RadioRingStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
{
}

bool RadioRingStyle::overFusion() const
{
    // The ring is drawn at the place and size of Fusion's own circle; another
    // style's circle, where the desktop has one, is left as it draws it.
    return baseStyle()->name().compare(u"fusion", Qt::CaseInsensitive) == 0;
}

void RadioRingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    const bool keyboardFocus = option->state.testFlag(State_HasFocus) && option->state.testFlag(State_KeyboardFocusChange);
    if (element != PE_IndicatorRadioButton || keyboardFocus || !overFusion())
        return;
    // Over the circle Fusion draws, at its place and size.
    const QRect rect = option->rect;
    const QPointF centre = QRectF(rect).center() + QPointF(0.5, 0.5);
    const qreal radius = (rect.width() + (rect.width() + 1) % 2) / 2.0 - 1;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(ringColor(option->palette), 1));
    painter->drawEllipse(centre, radius, radius);
    painter->restore();
}
