// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>

#include <span>

#include "boxfocus.h"

class ColorBox;
class QAbstractButton;
class QKeyEvent;

// The keyboard's way into the channel boxes, which Tab and the mouse never
// focus: an arrow on the exit button enters them, the arrows, Home and End
// move among them, Enter or Space clicks the focused box, and Tab, Shift+Tab
// or Escape go back to the exit button.
class BoxKeys : public QObject
{
    Q_OBJECT

public:
    BoxKeys(QAbstractButton &exit, std::span<ColorBox *const> boxes, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool exitKey(const QKeyEvent &key);
    bool boxKey(ColorBox &box, const QKeyEvent &key);
    void focusBox(int index);

    QAbstractButton &m_exit;
    QList<ColorBox *> m_boxes;
    board::BoxFocus m_focus;
};
