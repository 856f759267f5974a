// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/qt/WindowSystem.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace platform {

namespace {

// xcb allocates each reply with malloc and leaves freeing it to the caller; Reply frees it on
// every return path.
struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

// With only_if_exists 1, an atom no client has interned yet comes back as XCB_ATOM_NONE instead of
// being created; a failed request also gives NONE.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The four 32-bit values of a CARDINAL property, if the window has them.
std::optional<QMargins> readFrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    // Asks for at most four 32-bit units. Anything but exactly 16 bytes in format 32 counts as not
    // known: the property may be absent, of another type or too short.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    // _NET_FRAME_EXTENTS runs left, right, top, bottom, while QMargins takes left, top, right,
    // bottom. So the values 1, 1, 24, 1 become QMargins(1, 24, 1, 1).
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // left, right, top, bottom
    return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3]));
}

// An EWMH window manager names its check window on the root window.
bool windowManagerRunning(xcb_connection_t* connection, xcb_window_t root)
{
    const xcb_atom_t check = internAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE)
        return false;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
    // A WINDOW property holds one 32-bit id, so 4 bytes means a check window is named; that window
    // itself is not examined.
    return reply && xcb_get_property_value_length(reply.get()) == 4;
}

} // namespace

bool windowSystemIsWayland()
{
    // Any platform name beginning with wayland matches, wayland-egl as well as wayland.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool windowOpacityShown()
{
    return !windowSystemIsWayland();
}

bool windowPlacementAllowed()
{
    return !windowSystemIsWayland();
}

void showWindowOpacity(QWidget& window, double level)
{
    if (!windowOpacityShown())
        return;
    window.setWindowOpacity(level);
    flushWindowSystem();
}

xcb_connection_t* x11Connection()
{
    // Other platforms (offscreen among them) may offer the interface too,
    // without a connection.
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

void flushWindowSystem()
{
    if (xcb_connection_t* connection = x11Connection())
        xcb_flush(connection);
}

std::optional<QMargins> requestFrameExtents(QWidget& window)
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return std::nullopt;
    // Atoms that exist only once a window manager created them: none, no answer.
    const xcb_atom_t request = internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = internAtom(connection, "_NET_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE)
        return std::nullopt;
    // Only the first screen of the connection's setup is used; its root carries the check property
    // and receives the request.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!windowManagerRunning(connection, screen->root))
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // A window already framed, or one asked about before, already has the property, so no request
    // is sent and no wait is spent.
    if (auto known = readFrameExtents(connection, id, extents))
        return known;
    // As EWMH specifies, the request is a client message sent to the root with both substructure
    // masks, so the window manager receives it. Its data stays zero.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // A window manager answers within a few milliseconds; one that ignores the
    // request costs this wait once per showing.
    constexpr int kLooks = 40;
    // Each read is a synchronous round trip, so the answer is seen without the event loop running.
    // 40 looks of 5 ms cap the wait at about 200 ms.
    for (int i = 0; i < kLooks; ++i) {
        if (auto answer = readFrameExtents(connection, id, extents))
            return answer;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

} // namespace platform
