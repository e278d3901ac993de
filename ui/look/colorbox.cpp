// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "colorbox.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QToolTip>

ColorBox::ColorBox(QWidget *parent)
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
    setAttribute(Qt::WA_AcceptTouchEvents);
}

void ColorBox::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void ColorBox::click()
{
    emit clicked();
}

// What QLabel paints for a plain text with no indent, the frame and the
// text by the same style calls, in the one painter that first lays the
// colour: a painter costs more to set up than anything a box draws with it,
// and the board starts by painting fifty-two boxes.
void ColorBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    drawFrame(&painter);
    const Qt::LayoutDirection direction = text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = int(QStyle::visualAlignment(direction, alignment()))
        | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    const QRect inside = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // The caption stands on the box's own colour, never on the desktop's, so
    // it is black on any palette: a dark theme's light text all but vanishes
    // on lime. Drawn so, rather than set in a palette of each box's own,
    // which every box would pay for at start-up.
    painter.setPen(Qt::black);
    style()->drawItemText(&painter, inside, flags, palette(), isEnabled(), text(), QPalette::NoRole);
    if (hasFocus())
        paintFocusMark(painter);
}

// A dashed black frame just inside the border: black stands out on lime and
// on red alike, where a style's own focus mark may not. Whole pixels filled,
// not a stroked pen, keep it crisp at any scale; a dash at each end of a side
// makes the corners whole. Only the keyboard ever focuses a box, so a mouse
// user never sees it.
void ColorBox::paintFocusMark(QPainter &painter)
{
    constexpr int dash = 4;
    constexpr int period = dash + 2;
    const QRect inner = contentsRect();
    const auto side = [&painter](QRect stripe, bool across) {
        const int length = across ? stripe.width() : stripe.height();
        QList<int> starts;
        for (int at = 0; at < length - dash; at += period)
            starts << at;
        starts << length - dash;
        for (const int at : starts)
            painter.fillRect(across ? QRect(stripe.left() + at, stripe.top(), dash, stripe.height())
                                    : QRect(stripe.left(), stripe.top() + at, stripe.width(), dash),
                             Qt::black);
    };
    side({inner.left(), inner.top(), inner.width(), focusMarkWidth}, true);
    side({inner.left(), inner.bottom() - focusMarkWidth + 1, inner.width(), focusMarkWidth}, true);
    side({inner.left(), inner.top(), focusMarkWidth, inner.height()}, false);
    side({inner.right() - focusMarkWidth + 1, inner.top(), focusMarkWidth, inner.height()}, false);
}

void ColorBox::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ColorBox::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

bool ColorBox::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        touch(static_cast<QTouchEvent &>(*event));
        return true;
    default:
        return QLabel::event(event);
    }
}

// A tap clicks, as a mouse click does; a finger held for the platform's
// press-and-hold time shows the hover text and clicks nothing. Only the
// first finger counts.
void ColorBox::touch(QTouchEvent &event)
{
    event.accept();
    if (event.type() == QEvent::TouchCancel || event.points().isEmpty()) {
        m_hold.stop();
        m_tapping = false;
        return;
    }
    const QPointF at = event.points().constFirst().position();
    const bool inside = rect().contains(at.toPoint());
    switch (event.type()) {
    case QEvent::TouchBegin:
        m_touchedAt = at;
        m_tapping = true;
        m_hold.start(QGuiApplication::styleHints()->mousePressAndHoldInterval(), this);
        break;
    case QEvent::TouchUpdate:
        // A finger that slides off is neither a tap nor a hold.
        if (!inside) {
            m_hold.stop();
            m_tapping = false;
        }
        break;
    case QEvent::TouchEnd: {
        const bool tap = m_tapping && inside;
        m_hold.stop();
        m_tapping = false;
        if (tap)
            emit clicked();
        break;
    }
    default:
        break;
    }
}

void ColorBox::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_hold.timerId()) {
        QLabel::timerEvent(event);
        return;
    }
    m_hold.stop();
    m_tapping = false;
    if (!toolTip().isEmpty())
        QToolTip::showText(mapToGlobal(m_touchedAt.toPoint()), toolTip(), this);
}
