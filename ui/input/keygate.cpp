// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keygate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QStyleHints>

namespace {

// Keys that press a button: Enter and Return the default one, Space and
// Select the focused one.
bool pressesButton(const QWidget &widget, int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return true;
    return (key == Qt::Key_Space || key == Qt::Key_Select) && qobject_cast<const QAbstractButton *>(&widget);
}

} // namespace

KeyGate::KeyGate(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool KeyGate::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::Hide)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    if (type == QEvent::Hide) {
        if (widget->isWindow() && widget->isModal())
            modalClosed(*widget);
        return false;
    }
    return !keyPassesTo(*widget, *static_cast<QKeyEvent *>(event));
}

void KeyGate::modalClosed(const QWidget &window)
{
    // Closed by the press of a key still down in it, as Enter and Escape
    // close the status dialog; a click closes it with no key down.
    const auto down = m_down.constFind(m_lastPressed);
    if (down == m_down.cend() || down->window != &window || down->released || down->lastPress == 0)
        return;
    m_closingKey = m_lastPressed;
    m_closedAt = down->lastPress;
}

bool KeyGate::isDoublePress(const QWidget &window, const QKeyEvent &key) const
{
    // Another key pressed soon after is meant: Escape, then Alt+R.
    if (key.key() != m_closingKey || m_closedAt == 0 || key.timestamp() < m_closedAt || window.isModal())
        return false;
    const auto interval = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    return key.timestamp() - m_closedAt < interval;
}

bool KeyGate::isRepeat(const QKeyEvent &key) const
{
    if (key.isAutoRepeat())
        return true;
    // The X server repeats only the key pressed last: once another key went
    // down, a press of this one is a new press, however soon it comes. Its
    // release may never have been seen, held back from a window that a
    // modal dialog blocks.
    if (key.key() != m_lastPressed)
        return false;
    // Key events that the program or its tests make carry no time.
    const auto down = m_down.constFind(key.key());
    if (down == m_down.cend() || key.timestamp() == 0)
        return false;
    // The X server sends a held key's repeats either as a release and a
    // press of the same time, or as presses alone, and Qt marks neither
    // the first such pair nor those presses.
    if (down->released)
        return key.timestamp() == down->releasedAt;
    // A press of a key still down is a repeat. A release lost to another
    // program's window would leave the key down for good: after a pause
    // longer than any repeat delay, a press is new. The same press, passed
    // on to a parent by a control that ignored it, comes by again with the
    // same time.
    constexpr quint64 longestRepeatDelay = 2000;
    return key.timestamp() > down->lastPress && key.timestamp() - down->lastPress < longestRepeatDelay;
}

bool KeyGate::keyPassesTo(QWidget &widget, const QKeyEvent &key)
{
    QWidget *window = widget.window();
    const bool press = key.type() == QEvent::KeyPress;
    const bool repeat = press && isRepeat(key);
    if (press)
        m_lastPressed = key.key();
    if (press && !repeat) {
        // A double press acts nowhere, nor do its repeats and release.
        const bool acts = !isDoublePress(*window, key);
        m_down.insert(key.key(), {acts ? window : nullptr, key.timestamp(), false, 0});
        // A press that acts ends the burst of quick presses.
        if (acts)
            m_closingKey = 0;
        return acts;
    }
    Down &down = m_down[key.key()];
    if (press) {
        down.lastPress = key.timestamp();
        down.released = false;
    } else if (!key.isAutoRepeat()) {
        down.released = true;
        down.releasedAt = key.timestamp();
        // The keystroke that closed a modal window ends when the key is let
        // go, and so does each quick press after it: the next counts from
        // there.
        if (key.key() == m_closingKey && key.timestamp() > m_closedAt)
            m_closedAt = key.timestamp();
    }
    // A key that went down elsewhere, in a window since closed or before
    // the program started, does nothing here, its release included.
    if (down.window != window)
        return false;
    return !(press && pressesButton(widget, key.key()));
}
