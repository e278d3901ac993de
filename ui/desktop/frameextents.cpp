// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "frameextents.h"
#include "xcbtools.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>

namespace {

// The wait holds up the window's showing, so it is short: a window manager
// answers within a few milliseconds, and a tenth of a second when busy, as
// openbox taking in a new keyboard map. One that does not answer in time, or
// at all as fluxbox, has the window moved into place once it is shown, and
// its later openings placed in the frame learnt then. After a miss the wait
// is shorter still: such a window manager is likely never to answer.
constexpr int answerWithinMs = 200;
constexpr int answerAfterMissWithinMs = 50;
bool unanswered = false;

ReplyPtr<xcb_get_property_reply_t> cardinals(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                                             xcb_atom_t type, uint32_t count)
{
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, false, window, property, type, 0, count), nullptr));
    if (!reply || reply->format != 32 || reply->type != type)
        return nullptr;
    return reply;
}

std::span<const uint32_t> values(const xcb_get_property_reply_t &reply)
{
    const auto *first = static_cast<const uint32_t *>(xcb_get_property_value(&reply));
    return {first, static_cast<size_t>(xcb_get_property_value_length(&reply)) / sizeof(uint32_t)};
}

bool windowManagerOffers(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t request)
{
    const auto supported = cardinals(connection, root, atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    if (!supported)
        return false;
    for (const uint32_t each : values(*supported)) {
        if (each == request)
            return true;
    }
    return false;
}

std::optional<QMargins> extentsProperty(xcb_connection_t *connection, xcb_window_t window)
{
    const auto reply = cardinals(connection, window, atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 4);
    if (!reply)
        return std::nullopt;
    const std::span<const uint32_t> edge = values(*reply);
    if (edge.size() != 4)
        return std::nullopt;
    // Left, right, top, bottom.
    return QMargins(static_cast<int>(edge[0]), static_cast<int>(edge[2]), static_cast<int>(edge[1]),
                    static_cast<int>(edge[3]));
}

// Whether the window leaves its decorations to the window manager: its Motif
// hints, which Qt sets, say nothing of them. mutter answers a request for
// such a window's frame with none at all, reading the hints' decorations
// without their flags, and then frames it all the same.
bool decorationsLeftToWindowManager(xcb_connection_t *connection, xcb_window_t window)
{
    constexpr uint32_t decorationsFlag = 1U << 1;
    const xcb_atom_t motif = atom(connection, "_MOTIF_WM_HINTS");
    const auto hints = cardinals(connection, window, motif, motif, 5);
    return !hints || values(*hints).empty() || !(values(*hints)[0] & decorationsFlag);
}

// The margins of the window manager's own window that holds `window`, the
// one right below the root: what a window manager that does not say shows.
std::optional<QMargins> extentsOfHolder(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_window_t holder = window;
    for (;;) {
        const ReplyPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, holder), nullptr));
        if (!tree)
            return std::nullopt;
        if (tree->parent == tree->root)
            break;
        holder = tree->parent;
    }
    const ReplyPtr<xcb_get_geometry_reply_t> outer(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, holder), nullptr));
    const ReplyPtr<xcb_get_geometry_reply_t> inner(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const ReplyPtr<xcb_translate_coordinates_reply_t> offset(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, holder, 0, 0), nullptr));
    if (!outer || !inner || !offset)
        return std::nullopt;
    const int left = offset->dst_x + outer->border_width;
    const int top = offset->dst_y + outer->border_width;
    const int right = outer->width + 2 * outer->border_width - left - inner->width;
    const int bottom = outer->height + 2 * outer->border_width - top - inner->height;
    return QMargins(left, top, right, bottom);
}

void requestFrame(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t request, xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, false, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

} // namespace

std::optional<QMargins> askFrameExtents(QWidget &window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = rootOf(connection, id);
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (root == XCB_WINDOW_NONE || !windowManagerOffers(connection, root, request))
        return std::nullopt;

    // The window manager works out the frame from the window's properties,
    // which Qt has set when it made the window.
    requestFrame(connection, root, request, id);

    // Qt's own thread takes in the X events, so the answer is polled for.
    const QDeadlineTimer deadline(unanswered ? answerAfterMissWithinMs : answerWithinMs);
    do {
        if (const std::optional<QMargins> extents = extentsProperty(connection, id)) {
            // No frame for a window that will have one is no answer: the
            // window is placed as a frame of any size allows, and again once
            // it is shown and the frame is told.
            if (extents->isNull() && decorationsLeftToWindowManager(connection, id))
                return std::nullopt;
            return extents;
        }
        QThread::usleep(500);
    } while (!deadline.hasExpired());
    unanswered = true;
    return std::nullopt;
}

std::optional<QMargins> toldFrameExtents(QWidget &window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return std::nullopt;
    return extentsProperty(connection, static_cast<xcb_window_t>(window.winId()));
}

std::optional<QMargins> seenFrameExtents(QWidget &window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return std::nullopt;
    return extentsOfHolder(connection, static_cast<xcb_window_t>(window.winId()));
}

WindowManagerTurn::WindowManagerTurn(QWidget &window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const xcb_window_t root = rootOf(connection, static_cast<xcb_window_t>(window.winId()));
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (root == XCB_WINDOW_NONE || !windowManagerOffers(connection, root, request))
        return;
    // The frame of a window that is never shown: the window manager answers
    // the request for it as it comes, after what it was asked before.
    m_probe = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_probe, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    requestFrame(connection, root, request, m_probe);
}

WindowManagerTurn::~WindowManagerTurn()
{
    // The window goes with the connection if the application went first.
    xcb_connection_t *connection = qGuiApp ? x11Connection() : nullptr;
    if (!m_probe || !connection)
        return;
    xcb_destroy_window(connection, m_probe);
    xcb_flush(connection);
}

bool WindowManagerTurn::answered() const
{
    xcb_connection_t *connection = x11Connection();
    return m_probe && connection && extentsProperty(connection, m_probe);
}
