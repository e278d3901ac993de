// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

// Lets a key act only in the window where it went down, and never by its
// repeats. Enter held on the status dialog would otherwise confirm it, press
// "Sair" on the board with its repeats and then the About window's OK, which
// ends the program and loses the whole board.
//
// A quick second press counts as the first one's double: a key that closed
// a modal window and is pressed again within the double-click interval does
// nothing in the window beneath. Enter pressed twice "to be sure" would
// otherwise confirm the dialog and then press "Sair".
class KeyGate : public QObject
{
    Q_OBJECT

public:
    // Watches every key event of the application.
    explicit KeyGate(QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Down {
        QPointer<QWidget> window; // where the key went down
        quint64 lastPress = 0;    // its press or latest repeat, in ms
        bool released = false;
        quint64 releasedAt = 0;
    };

    bool keyPassesTo(QWidget &widget, const QKeyEvent &key);
    bool isRepeat(const QKeyEvent &key) const;
    void modalClosed(const QWidget &window);
    bool isDoublePress(const QWidget &window, const QKeyEvent &key) const;

    QHash<int, Down> m_down;
    int m_lastPressed = 0;
    // The key whose press closed a modal window, and the time its keystroke
    // ended: its press, then its release.
    int m_closingKey = 0;
    quint64 m_closedAt = 0;
};
