// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProxyStyle>

// The application's style, with a radio button's circle that stands out
// against the window at 3:1 or more whatever the palette: Fusion draws it a
// shade darker than the window, which on a dark desktop is nearly the window
// itself. The circle is drawn over in the colour between the window's and its
// text's that is just strong enough, so a light desktop looks almost as
// before; with the keyboard focus the style's highlighted circle stays.
// Over any other style it draws nothing of its own.
class RadioRingStyle : public QProxyStyle
{
    Q_OBJECT

public:
    RadioRingStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    bool overFusion() const;
};
