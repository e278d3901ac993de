// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

// The board's pixels at the least cost Qt Widgets allows: one widget paints
// the sky, the crystals and every box with the very style calls a framed
// QLabel makes, and the exit button is the only control. It stands for the
// price of the board's picture alone, against which the program's own
// start-up shows what its controls, accessibility and the rest add.
class FloorWindow : public QWidget
{
public:
    FloorWindow();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Box {
        QRect place;
        QString caption;
        QColor color;
        QFont font;
    };

    QList<QPoint> m_crystals;
    QList<Box> m_boxes;
};
