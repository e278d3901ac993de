// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "frameextents.h"

namespace {

int fitted(int wanted, int length, int first, int room)
{
    // The far edge is given up first: the near one holds the title bar.
    return std::max(first, std::min(wanted, first + room - length));
}

QRect availableArea(const QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

// The X11 window manager's margins in the window's own units, rounded up so
// that a frame kept inside the screen stays inside at any scale.
std::optional<QMargins> askedMargins(QWidget &window)
{
    const std::optional<QMargins> device = askFrameExtents(window);
    if (!device)
        return std::nullopt;
    const qreal ratio = window.devicePixelRatioF();
    const auto logical = [ratio](int pixels) { return static_cast<int>(std::ceil(pixels / ratio)); };
    return QMargins(logical(device->left()), logical(device->top()), logical(device->right()),
                    logical(device->bottom()));
}

// The platform's own idea of the frame, which some platforms have once the
// window is made and others only once it has been shown.
QMargins knownMargins(QWidget &window)
{
    window.winId();
    return window.windowHandle()->frameMargins();
}

// Puts the window's client area where `place` says for the given frame.
template<typename Place>
void put(QWidget &window, Place place)
{
    const QRect available = availableArea(window);
    if (const std::optional<QMargins> frame = askedMargins(window)) {
        window.setGeometry(QRect(place(*frame, available), window.size()));
        return;
    }
    // Without an answer, Qt puts the frame where the window is moved, and
    // adds the frame when it learns of it.
    const QMargins frame = knownMargins(window);
    window.move(place(frame, available) - QPoint(frame.left(), frame.top()));
}

} // namespace

QPoint clientPlace(QPoint wantedFrame, QSize client, const QMargins &frame, const QRect &available)
{
    const QSize outer = client.grownBy(frame);
    const QPoint frameAt(fitted(wantedFrame.x(), outer.width(), available.x(), available.width()),
                         fitted(wantedFrame.y(), outer.height(), available.y(), available.height()));
    return frameAt + QPoint(frame.left(), frame.top());
}

QPoint centredClientPlace(QSize client, const QMargins &frame, const QRect &available)
{
    const QSize outer = client.grownBy(frame);
    const QPoint centred(available.x() + (available.width() - outer.width()) / 2,
                         available.y() + (available.height() - outer.height()) / 2);
    return clientPlace(centred, client, frame, available);
}

void centreOnScreen(QWidget &window)
{
    put(window, [&window](const QMargins &frame, const QRect &available) {
        return centredClientPlace(window.size(), frame, available);
    });
}

void placeFrameAt(QWidget &window, QPoint wantedFrame)
{
    put(window, [&window, wantedFrame](const QMargins &frame, const QRect &available) {
        return clientPlace(wantedFrame, window.size(), frame, available);
    });
}
