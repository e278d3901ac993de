// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>
#include <QtGlobal>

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

// A question the X11 window manager answers in its turn, after whatever it
// was asked before: once it is answered, the window manager has done with
// showing a window that was shown before the question, and has told that
// window's frame as it drew it. Asks nothing where the window manager takes
// no such question, off X11 among them.
class WindowManagerTurn
{
public:
    explicit WindowManagerTurn(QWidget &window);
    ~WindowManagerTurn();
    WindowManagerTurn(const WindowManagerTurn &) = delete;
    WindowManagerTurn &operator=(const WindowManagerTurn &) = delete;

    bool asked() const { return m_probe != 0; }
    bool answered() const;

private:
    // The window of the program's own, never shown, that the question is
    // about; none when nothing was asked.
    quint32 m_probe = 0;
};
