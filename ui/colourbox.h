// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

// A text box with a sunken border on a solid colour, as the channel boxes and
// the legend are, with black text. It paints its colour itself, so that no
// style or style sheet repolish can take it away, and it reports a click: a
// press and a release of the left button both inside it.
class ColourBox : public QLabel
{
    Q_OBJECT

public:
    explicit ColourBox(QWidget *parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_colour;
    bool m_pressed = false;
};
