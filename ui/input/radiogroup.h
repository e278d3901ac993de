// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QRadioButton;

// Radio buttons that behave as one group, as they do on the desktop the
// program's design comes from: one tab stop, at the selected choice, and
// arrow keys that move the selection round the group, each move a choice.
// Qt would make the last focused button the tab stop instead, and move the
// selection only by position on the screen, without wrapping.
class RadioGroup : public QObject
{
public:
    // The buttons in the order the arrow keys go through them.
    RadioGroup(const QList<QRadioButton *> &buttons, QObject *parent);

    // Makes the selected button the group's tab stop; called whenever the
    // selection may have changed, since it changes with signals blocked too.
    void followSelection();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void move(QRadioButton &from, int step);

    // Guarded: the buttons go before the group, their parent's children
    // being deleted in the order they were made.
    QList<QPointer<QRadioButton>> m_buttons;
};
