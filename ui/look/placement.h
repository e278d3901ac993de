// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window's client area goes so that its frame, the client area with
// the window manager's margins around it, has its top-left corner at
// `wantedFrame`, moved just enough to lie within `available`. A frame larger
// than `available` keeps its top-left corner, and so its title bar, inside.
QPoint clientPlace(QPoint wantedFrame, QSize client, const QMargins &frame, const QRect &available);

// The same for a frame centred within `available`.
QPoint centredClientPlace(QSize client, const QMargins &frame, const QRect &available);

// Places a window that is not shown yet so that its frame is centred in its
// screen's available area.
void centreOnScreen(QWidget &window);

// Places a window that is not shown yet with its frame's top-left corner at
// `wantedFrame`, or as near as keeps the whole frame on its screen.
void placeFrameAt(QWidget &window, QPoint wantedFrame);
