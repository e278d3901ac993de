// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "floorwindow.h"

#include <QFrame>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

#include <utility>

#include "channelplan.h"
#include "look/faces.h"
#include "occupancy.h"
#include "pictures/pictures.h"

namespace {

// What the board's definition gives its window and its controls other than
// the channel boxes. The board's pixel test compares this window with the
// board, so a change there that is not made here too fails it.
constexpr QSize windowSize(586, 398);
constexpr QSize skySize(585, 393);
const char *const channelFont = "13px Arial Black";
const char *const legendFont = "16px Arial Black";
constexpr QRect freeLegend(344, 347, 48, 27);
constexpr QRect inUseLegend(400, 347, 69, 27);
constexpr QRect exitPlace(504, 328, 65, 49);
const char *const exitFont = "13px Verdana";

QRect toQRect(const board::Rect &r)
{
    return {r.x, r.y, r.width, r.height};
}

QColor toQColor(board::Color color)
{
    const board::Rgb rgb = board::rgb(color);
    return {rgb.red, rgb.green, rgb.blue};
}

} // namespace

FloorWindow::FloorWindow()
{
    setWindowTitle(QStringLiteral("bench_floor"));
    setFixedSize(windowSize);

    const QFont legend = pixelFont(QString::fromLatin1(legendFont));
    m_boxes.append({freeLegend, QStringLiteral("Livre"), toQColor(board::Color::Lime), legend});
    m_boxes.append({inUseLegend, QStringLiteral("Em uso"), toQColor(board::Color::Red), legend});
    // Every channel starts as a channel nobody has set.
    const QColor unset = toQColor(board::ChannelState().color);
    const QFont channel = pixelFont(QString::fromLatin1(channelFont));
    for (const board::Channel &c : board::plan()) {
        m_crystals.append(toQRect(c.crystal).topLeft());
        m_boxes.append({toQRect(c.box), QString::fromStdString(c.caption), unset, channel});
    }

    auto *exit = new QPushButton(QStringLiteral("Sai&r"), this);
    exit->setFont(pixelFont(QString::fromLatin1(exitFont)));
    exit->setGeometry(exitPlace);
    exit->setAutoDefault(true);
}

void FloorWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    painter.drawPixmap(0, 0, pictures::sky(skySize, ratio));
    for (const QPoint place : std::as_const(m_crystals))
        painter.drawPixmap(place, pictures::crystal(ratio));

    // As a ColorBox paints itself: its colour over the whole box, then what
    // QLabel paints, a one-pixel sunken panel as QFrame asks the style for
    // it, and the caption right inside it in black, as the style writes a
    // label's plain text.
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.palette.setColor(QPalette::WindowText, Qt::black);
    frame.frameShape = QFrame::Panel;
    frame.state |= QStyle::State_Sunken;
    frame.lineWidth = 1;
    frame.midLineWidth = 0;
    const int border = frame.lineWidth;
    for (const Box &box : std::as_const(m_boxes)) {
        painter.fillRect(box.place, box.color);
        frame.rect = box.place;
        style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, this);
        painter.setFont(box.font);
        style()->drawItemText(&painter, box.place.adjusted(border, border, -border, -border),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextForceLeftToRight, frame.palette, isEnabled(),
                              box.caption, QPalette::WindowText);
    }
}
