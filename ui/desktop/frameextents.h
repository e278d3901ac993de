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
