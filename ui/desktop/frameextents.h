// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>

#include <optional>

class QWidget;

// The frame that the X11 window manager will put around a window that is
// not mapped yet, in device pixels, asked of the window manager itself.
// Nothing when the window does not live on X11 or the window manager does
// not tell before mapping.
std::optional<QMargins> askFrameExtents(QWidget &window);

// The frame that the X11 window manager says it has put around a window, in
// device pixels; nothing when it has not said (yet), or the window does not
// live on X11.
std::optional<QMargins> toldFrameExtents(QWidget &window);

// The frame around a shown window as the X11 window manager's own window
// that holds it shows it, in device pixels. It may differ from what the
// window manager tells by a border or a grip.
std::optional<QMargins> seenFrameExtents(QWidget &window);
