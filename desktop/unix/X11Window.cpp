// Asked of the X server over Qt's own connection to it.
#include "X11Window.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A property of atoms holds them as 32-bit values.
constexpr std::uint8_t AtomFormat = 32;

// The most states read of a window; a window manager sets a handful.
constexpr std::uint32_t MostStates = 32;

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* connection, const char* name) {
    return xcb_intern_atom(connection, /*only_if_exists=*/0, std::uint16_t(std::strlen(name)),
                           name);
}

xcb_atom_t Atom(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
    const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                               &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

std::optional<X11Window> X11Window::Of(const QWindow& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        return std::nullopt;
    }
    xcb_connection_t* connection = x11->connection();
    const auto id = xcb_window_t(window.winId());
    // All asked at once, then the answers read: one round trip to the server for the most part.
    const xcb_get_geometry_cookie_t asked = xcb_get_geometry(connection, id);
    const xcb_intern_atom_cookie_t states = AskAtom(connection, "_NET_WM_STATE");
    const std::array enlarging = {AskAtom(connection, "_NET_WM_STATE_MAXIMIZED_VERT"),
                                  AskAtom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ"),
                                  AskAtom(connection, "_NET_WM_STATE_FULLSCREEN")};
    const Owned<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, asked, nullptr), &std::free);
    const xcb_atom_t state = Atom(connection, states);
    std::array<xcb_atom_t, enlarging.size()> enlarged{};
    std::transform(
        enlarging.begin(), enlarging.end(), enlarged.begin(),
        [connection](xcb_intern_atom_cookie_t cookie) { return Atom(connection, cookie); });
    if (!geometry) {
        return std::nullopt;
    }
    X11Window answer{QSize(geometry->width, geometry->height), false};
    const Owned<xcb_get_property_reply_t> property(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, /*_delete=*/0, id, state, XCB_ATOM_ATOM,
                                                /*long_offset=*/0, MostStates),
                               nullptr),
        &std::free);
    if (property && property->format == AtomFormat) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(property.get()));
        const int count = xcb_get_property_value_length(property.get()) / int(sizeof(xcb_atom_t));
        for (const xcb_atom_t* atom = atoms; atom != atoms + count; ++atom) {
            answer.enlarged = answer.enlarged ||
                              std::find(enlarged.begin(), enlarged.end(), *atom) != enlarged.end();
        }
    }
    return answer;
}
