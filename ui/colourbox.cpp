// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "colourbox.h"

#include <QMouseEvent>
#include <QPainter>

ColourBox::ColourBox(QWidget *parent)
    : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The caption starts right inside the border, as the box is sized to
    // its text; QLabel's default indent beside a frame would push the last
    // digit into the border.
    setIndent(0);
    // The caption stands on the box's own colour, never on the desktop's, so
    // it stays black on any palette: a dark theme's light text all but
    // vanishes on lime.
    QPalette captions = palette();
    captions.setColor(QPalette::WindowText, Qt::black);
    setPalette(captions);
}

void ColourBox::setColour(const QColor &colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void ColourBox::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_colour);
    }
    QLabel::paintEvent(event);
}

void ColourBox::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ColourBox::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}
