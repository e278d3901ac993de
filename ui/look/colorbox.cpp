// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "colorbox.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QToolTip>
#include <QTouchEvent>

ColorBox::ColorBox(QWidget *parent)
    : QAbstractButton(parent)
{
    // Only the board's arrow keys focus a box: Tab and the mouse never do.
    setFocusPolicy(Qt::NoFocus);
    // The caption starts right inside the border, as the box is sized to
    // its text.
    setContentsMargins(borderWidth, borderWidth, borderWidth, borderWidth);
    setAttribute(Qt::WA_AcceptTouchEvents);
}

void ColorBox::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

// What a framed QLabel paints for a plain text with no indent, the frame and
// the text by the same style calls, in the one painter that first lays the
// colour: a painter costs more to set up than anything a box draws with it,
// and the board starts by painting fifty-two boxes.
void ColorBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.frameShape = QFrame::Panel;
    frame.state |= QStyle::State_Sunken;
    frame.lineWidth = borderWidth;
    style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, this);
    const Qt::LayoutDirection direction = text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = int(QStyle::visualAlignment(direction, Qt::AlignLeft | Qt::AlignVCenter))
        | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    // The caption stands on the box's own colour, never on the desktop's, so
    // it is black on any palette: a dark theme's light text all but vanishes
    // on lime. Drawn so, rather than set in a palette of each box's own,
    // which every box would pay for at start-up.
    painter.setPen(Qt::black);
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), text(), QPalette::NoRole);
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

// The board's own keys (BoxKeys) make a box's keyboard: Enter and Space
// click on their press, the arrows move among the boxes. A lone button's
// would answer the keys the board leaves alone: Shift+Space would click the
// box, Shift with an arrow send the focus out of the boxes. Left unanswered,
// a key goes on to the board, as it does from any widget.
void ColorBox::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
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
        return QAbstractButton::event(event);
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
    const bool inside = hitButton(at.toPoint());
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
            click();
        break;
    }
    default:
        break;
    }
}

void ColorBox::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_hold.timerId()) {
        QAbstractButton::timerEvent(event);
        return;
    }
    m_hold.stop();
    m_tapping = false;
    if (!toolTip().isEmpty())
        QToolTip::showText(mapToGlobal(m_touchedAt.toPoint()), toolTip(), this);
}
