#include "colourbox.h"

#include <QMetaMethod>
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
}

void ColourBox::setColour(const QColor &colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

bool ColourBox::takesClicks() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&ColourBox::clicked));
}

void ColourBox::click()
{
    emit clicked();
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
