// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractButton>
#include <QBasicTimer>

class QPainter;
class QTouchEvent;

// A button drawn as a text box with a sunken border on a solid colour, as
// the channel boxes and the legend are, with black text. It paints its
// colour itself, so that no style or style sheet repolish can take it away,
// and clicks as any button does. A tap clicks too; a finger held on it shows
// its hover text instead, as a touch screen has no pointer to rest.
class ColorBox : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ColorBox(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    // Whether a click does anything: the board says so of its channel
    // boxes; the legend takes none. Screen readers are offered a button, or
    // a text.
    bool takesClicks() const { return m_takesClicks; }
    void setTakesClicks(bool takes) { m_takesClicks = takes; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    static constexpr int borderWidth = 1;
    static constexpr int focusMarkWidth = 2;

    void touch(QTouchEvent &event);
    void paintFocusMark(QPainter &painter);

    QColor m_color;
    bool m_takesClicks = false;
    QBasicTimer m_hold;
    QPointF m_touchedAt;
    bool m_tapping = false;
};
