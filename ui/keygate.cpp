// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keygate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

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
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    return !keyPassesTo(*widget, *static_cast<QKeyEvent *>(event));
}

bool KeyGate::keyPassesTo(QWidget &widget, const QKeyEvent &key)
{
    QWidget *window = widget.window();
    if (key.type() == QEvent::KeyPress && !key.isAutoRepeat()) {
        m_downIn.insert(key.key(), window);
        return true;
    }
    // A key that went down elsewhere, in a window since closed or before
    // the program started, does nothing here, its release included.
    if (m_downIn.value(key.key()) != window)
        return false;
    return !(key.type() == QEvent::KeyPress && pressesButton(widget, key.key()));
}
