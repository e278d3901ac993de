// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class QMouseEvent;
class QWidget;

// Lets the second click of a double click do nothing in the modal window
// that its first click opened. A double click on a channel box opens the
// status dialog with its first click; where the dialog comes up over the
// box, the second lands on one of its controls, OK say, and would apply
// whatever the dialog was left with to the channel.
class ClickGate : public QObject
{
    Q_OBJECT

public:
    // Watches every mouse event of the application.
    explicit ClickGate(QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Press {
        quint64 time = 0;
        QPointF at; // on the screen
        Qt::MouseButton button = Qt::NoButton;
    };

    bool isSecondClick(const QWidget &window, const QMouseEvent &mouse) const;

    Press m_lastPress;
    // The modal window a click opened, and that click's press.
    QPointer<QWidget> m_openedWindow;
    Press m_opening;
    // The button whose press was held back: its release is too.
    Qt::MouseButton m_heldBack = Qt::NoButton;
};
