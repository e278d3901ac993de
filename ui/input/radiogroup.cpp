// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "radiogroup.h"

#include <QKeyEvent>
#include <QRadioButton>

RadioGroup::RadioGroup(const QList<QRadioButton *> &buttons, QObject *parent)
    : QObject(parent)
{
    for (QRadioButton *button : buttons) {
        m_buttons.append(button);
        button->installEventFilter(this);
    }
    followSelection();
}

void RadioGroup::followSelection()
{
    for (QRadioButton *button : std::as_const(m_buttons)) {
        if (button)
            button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

bool RadioGroup::eventFilter(QObject *watched, QEvent *event)
{
    // Not a radio button any more while it is being destroyed, when it
    // still hears of losing the focus.
    auto *button = qobject_cast<QRadioButton *>(watched);
    if (!button)
        return false;
    // A button can get the focus without being chosen (pressed, then
    // released elsewhere); once the focus leaves, Tab comes back to the
    // selected one.
    if (event->type() == QEvent::FocusOut)
        followSelection();
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        move(*button, -1);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Right:
        move(*button, 1);
        return true;
    default:
        return false;
    }
}

void RadioGroup::move(QRadioButton &from, int step)
{
    const qsizetype count = m_buttons.size();
    qsizetype at = m_buttons.indexOf(&from);
    for (qsizetype tried = 1; tried < count; ++tried) {
        at = (at + step + count) % count;
        QRadioButton *next = m_buttons[at];
        if (next && next->isEnabled() && next->isVisibleTo(next->window())) {
            next->setFocus(Qt::OtherFocusReason);
            next->click();
            return;
        }
    }
}
