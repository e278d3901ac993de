// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

#include "frameextents.h"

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

// The window manager answers within milliseconds, or a tenth of a second or
// two on a busy machine; one that does not answer at all holds up one window
// for a second, once.
constexpr int answerWithinMs = 1000;
bool unanswered = false;

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template<typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

xcb_atom_t atom(xcb_connection_t *connection, std::string_view name)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, static_cast<uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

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

xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window)
{
    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    return tree ? tree->root : xcb_window_t{XCB_WINDOW_NONE};
}

} // namespace

std::optional<QMargins> askFrameExtents(QWidget &window)
{
    // Other platforms, the offscreen one among them, may offer the same
    // interface without an X connection behind it.
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || QGuiApplication::platformName() != u"xcb")
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = rootOf(connection, id);
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (unanswered || root == XCB_WINDOW_NONE || !windowManagerOffers(connection, root, request))
        return std::nullopt;

    // The window manager works out the frame from the window's properties,
    // which Qt has set when it made the window.
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, false, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);

    // Qt's own thread takes in the X events, so the answer is polled for.
    const QDeadlineTimer deadline(answerWithinMs);
    do {
        if (const auto reply = cardinals(connection, id, extents, XCB_ATOM_CARDINAL, 4)) {
            const std::span<const uint32_t> edge = values(*reply);
            if (edge.size() == 4) {
                // Left, right, top, bottom.
                return QMargins(static_cast<int>(edge[0]), static_cast<int>(edge[2]), static_cast<int>(edge[1]),
                                static_cast<int>(edge[3]));
            }
        }
        QThread::usleep(500);
    } while (!deadline.hasExpired());
    unanswered = true;
    return std::nullopt;
}
