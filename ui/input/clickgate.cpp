// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clickgate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

ClickGate::ClickGate(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool ClickGate::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease
        && type != QEvent::Show)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    if (type == QEvent::Show) {
        if (widget->isWindow() && widget->isModal()) {
            m_openedWindow = widget;
            // A copy is kept because m_lastPress is overwritten by the next press, before that
            // press is compared with this one. A window opened from the keyboard also takes the
            // last press, however old; the interval test then rules it out.
            m_opening = m_lastPress;
        }
        return false;
    }
    const auto &mouse = *static_cast<QMouseEvent *>(event);
    if (type == QEvent::MouseButtonRelease) {
        // Only the release matching a held-back press is swallowed, and only once, so the window
        // never sees half a click.
        if (mouse.button() != m_heldBack)
            return false;
        m_heldBack = Qt::NoButton;
        return true;
    }
    // Qt follows a press with a double click event of the same time.
    if (type == QEvent::MouseButtonPress && mouse.timestamp() != m_lastPress.time)
        m_lastPress = {mouse.timestamp(), mouse.globalPosition(), mouse.button()};
    if (!isSecondClick(*widget->window(), mouse))
        return false;
    m_heldBack = mouse.button();
    return true;
}

// With an opening press at 1000 ms and an interval of 400 ms, a press at 1399 is held back and one
// at 1400 passes. The distance limit is inclusive and applies to each axis separately.
bool ClickGate::isSecondClick(const QWidget &window, const QMouseEvent &mouse) const
{
    // Clicks the program or its tests make carry no time.
    if (&window != m_openedWindow || m_opening.time == 0 || mouse.button() != m_opening.button)
        return false;
    // This also keeps the unsigned subtraction below from wrapping round to a huge value.
    if (mouse.timestamp() <= m_opening.time)
        return false;
    const QStyleHints &hints = *QGuiApplication::styleHints();
    const QPointF moved = mouse.globalPosition() - m_opening.at;
    const qreal distance = hints.mouseDoubleClickDistance();
    return mouse.timestamp() - m_opening.time < static_cast<quint64>(hints.mouseDoubleClickInterval())
        && qAbs(moved.x()) <= distance && qAbs(moved.y()) <= distance;
}
