// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "placement.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

#include "desktop/frameextents.h"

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
QMargins logicalMargins(const QMargins &device, qreal ratio)
{
    const auto logical = [ratio](int pixels) { return static_cast<int>(std::ceil(pixels / ratio)); };
    return {logical(device.left()), logical(device.top()), logical(device.right()), logical(device.bottom())};
}

// The platform's own idea of the frame, which some platforms have once the
// window is made and others only once it has been shown.
QMargins knownMargins(QWidget &window)
{
    window.winId();
    return window.windowHandle()->frameMargins();
}

// The frame the window manager put around the window the last time it was
// shown, in device pixels: the one it will put there again.
constexpr char shownExtentsProperty[] = "shownFrameExtents";

std::optional<QMargins> shownExtents(const QWidget &window)
{
    const QVariant kept = window.property(shownExtentsProperty);
    return kept.isValid() ? std::optional<QMargins>(kept.value<QMargins>()) : std::nullopt;
}

using Place = std::function<QPoint(const QMargins &frame, const QRect &available)>;

// Checks the frame once the window is first shown, and moves the window
// once if the window manager framed it otherwise than it was placed for:
// the one way to learn the frame from a window manager that does not tell
// it before showing, and the check on one that tells another than it then
// draws. mutter 48 answers a request with no frame at all and then puts a
// title bar on the window; fluxbox 1.3.7 counts a grip that it leaves off a
// window of a fixed size, and says so a moment after showing the window.
class PlaceOnceShown : public QObject
{
public:
    static constexpr QLatin1String name{"placeOnceShown"};

    PlaceOnceShown(QWidget &window, Place place, std::optional<QMargins> placedIn)
        : QObject(&window)
        , m_window(window)
        , m_place(std::move(place))
        , m_placedIn(placedIn)
    {
        setObjectName(name);
        window.windowHandle()->installEventFilter(this);
        m_poll.setInterval(pollEveryMs);
        connect(&m_poll, &QTimer::timeout, this, &PlaceOnceShown::poll);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && m_window.windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            m_turn.emplace(m_window);
            m_toldBy.setRemainingTime(toldWithinMs);
            poll();
            m_poll.start();
        }
        return false;
    }

private:
    // Some window managers tell the frame a little after showing the window,
    // or tell another one then: those that answer a question asked once it
    // is shown have told it by their answer, the others are waited for while
    // they tell none. What their own windows show may differ from the frame
    // told by a grip or a border.
    static constexpr int pollEveryMs = 10;
    static constexpr int toldWithinMs = 500;

    void poll()
    {
        // A window hidden meanwhile has no frame to learn from.
        if (!m_window.isVisible()) {
            finish();
            return;
        }
        // The answer looked for first: a frame read once it has come is the
        // one the window manager drew.
        const bool behind = m_turn && m_turn->asked() && !m_turn->answered();
        const std::optional<QMargins> told = toldFrameExtents(m_window);
        if (told && told != m_placedIn) {
            placeInFrame(*told);
        } else if ((behind || !told) && !m_toldBy.hasExpired()) {
            return;
        } else if (told) {
            m_window.setProperty(shownExtentsProperty, QVariant::fromValue(*told));
        } else if (const std::optional<QMargins> seen = seenFrameExtents(m_window)) {
            placeInFrame(*seen);
        }
        finish();
    }

    void finish()
    {
        m_poll.stop();
        m_turn.reset();
        deleteLater();
    }

    void placeInFrame(const QMargins &device)
    {
        m_window.setProperty(shownExtentsProperty, QVariant::fromValue(device));
        const QPoint client = m_place(logicalMargins(device, m_window.devicePixelRatioF()), availableArea(m_window));
        if (client != m_window.geometry().topLeft())
            m_window.setGeometry(QRect(client, m_window.size()));
    }

    QWidget &m_window;
    Place m_place;
    std::optional<QMargins> m_placedIn;
    std::optional<WindowManagerTurn> m_turn;
    QTimer m_poll;
    QDeadlineTimer m_toldBy;
};

// Puts the window's client area where `place` says for the given frame.
void put(QWidget &window, const Place &place)
{
    const QRect available = availableArea(window);
    delete window.findChild<QObject *>(PlaceOnceShown::name, Qt::FindDirectChildrenOnly);
    std::optional<QMargins> placedIn = shownExtents(window);
    if (!placedIn)
        placedIn = askFrameExtents(window);
    if (placedIn) {
        const QMargins frame = logicalMargins(*placedIn, window.devicePixelRatioF());
        window.setGeometry(QRect(place(frame, available), window.size()));
    } else {
        // Qt puts the frame where the window is moved, and adds the frame
        // when it learns of it.
        const QMargins known = knownMargins(window);
        window.move(place(known, available) - QPoint(known.left(), known.top()));
    }
    if (QGuiApplication::platformName() == u"xcb")
        new PlaceOnceShown(window, place, placedIn);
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
