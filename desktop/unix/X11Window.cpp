// Asked of the X server over Qt's own connection to it, and told it what Qt does not tell.
#include "X11Window.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

namespace {

// xcb allocates replies with malloc and leaves them to the caller to free. The deleter is a plain
// function pointer, so &std::free has to be given at each construction; a null reply is not freed.
template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_connection_t* Connection() {
    // Null where Qt runs on another platform than X11. The connection stays Qt's and must not be
    // closed here.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* connection, const char* name) {
    // Only sends the request; Atom waits for the answer. The 0 has the server create the atom if
    // nobody has named it yet.
    return xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
}

xcb_atom_t Atom(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
    // With null for the error, a failed request shows only as a null reply, which becomes
    // XCB_ATOM_NONE.
    const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                               &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_get_property_cookie_t AskProperty(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property, xcb_atom_t type) {
    // Counted in 32-bit units: at most 256 bytes are read, and a longer property is cut there.
    constexpr std::uint32_t MostValues = 64;
    return xcb_get_property(connection, 0, window, property, type, 0, MostValues);
}

// A property's 32-bit values; none where the window has no such property of that type.
struct Values {
    Owned<xcb_get_property_reply_t> reply{nullptr, &std::free};
    // Points into the reply's own memory, so it is valid only as long as reply holds it. Moving
    // the struct keeps it valid, as the block itself stays where it is.
    std::span<const std::uint32_t> values;
    bool Found() const { return reply != nullptr; }
};

Values Property(xcb_connection_t* connection, xcb_get_property_cookie_t cookie) {
    Values answer;
    answer.reply.reset(xcb_get_property_reply(connection, cookie, nullptr));
    // A missing property still gets a reply, with no type and format 0. It is dropped here, so
    // that it looks the same as a failed request.
    if (!answer.reply || answer.reply->format != 32 || answer.reply->type == XCB_ATOM_NONE) {
        answer.reply.reset();
        return answer;
    }
    // The length comes in bytes: 12 bytes make three values. A property of another type than the
    // one asked for arrives with no bytes, so the span is empty.
    answer.values = {static_cast<const std::uint32_t*>(xcb_get_property_value(answer.reply.get())),
                     std::size_t(xcb_get_property_value_length(answer.reply.get())) /
                         sizeof(std::uint32_t)};
    return answer;
}

// The pointer's mask also carries modifier keys such as Shift, which these bits leave out.
constexpr std::uint16_t Buttons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 |
                                  XCB_KEY_BUT_MASK_BUTTON_3 | XCB_KEY_BUT_MASK_BUTTON_4 |
                                  XCB_KEY_BUT_MASK_BUTTON_5;

// The Motif hint: flags, functions, decorations, input mode, status. With the functions' flag
// set, the functions list what the window manager may do with the window, or, with their first
// bit set, what it may not.
constexpr std::uint32_t MotifFunctionsGiven = 1U;
constexpr std::uint32_t MotifAllBut = 1U, MotifResize = 2U, MotifMove = 4U, MotifMinimize = 8U,
                        MotifMaximize = 16U, MotifClose = 32U;
// Leaves out MotifAllBut, so a list made from it always names what is allowed: 2 + 4 + 8 + 16 + 32
// = 62.
constexpr std::uint32_t MotifEvery =
    MotifResize | MotifMove | MotifMinimize | MotifMaximize | MotifClose;

// The window's visual, for the pixel value of a colour.
const xcb_visualtype_t* VisualOf(xcb_connection_t* connection, xcb_visualid_t visual) {
    // Visuals are listed by depth, and depths by screen, hence three loops. The result points into
    // the connection's set-up data: it is not to be freed and lasts as long as the connection.
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem != 0;
         xcb_screen_next(&screen)) {
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem != 0;
             xcb_depth_next(&depth)) {
            for (auto type = xcb_depth_visuals_iterator(depth.data); type.rem != 0;
                 xcb_visualtype_next(&type)) {
                if (type.data->visual_id == visual) {
                    return type.data;
                }
            }
        }
    }
    return nullptr;
}

// An 8-bit channel in the bits of mask.
std::uint32_t Channel(std::uint32_t mask, int value) {
    // An empty mask has 32 trailing zeros, and a shift by 32 would be undefined.
    if (mask == 0) {
        return 0;
    }
    const int bits = std::popcount(mask);
    const auto level = std::uint32_t(value);
    // Fits the 8 bits to the mask's width. For mask 0xF800 and value 200, 5 bits give 200 >> 3 =
    // 25, moved up by 11 to 0xC800; a 10-bit mask would take 200 << 2 = 800.
    const std::uint32_t scaled = bits >= 8 ? level << (bits - 8) : level >> (8 - bits);
    return (scaled << std::countr_zero(mask)) & mask;
}

} // namespace

std::optional<X11Window> X11Window::Of(const QWindow& window) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) {
        return std::nullopt;
    }
    const auto id = xcb_window_t(window.winId());
    // All asked at once, then the answers read: one round trip to the server for the most part.
    const xcb_get_geometry_cookie_t asked = xcb_get_geometry(connection, id);
    // Its reply tells which buttons are held, along with the pointer's position.
    const xcb_query_pointer_cookie_t pointer = xcb_query_pointer(connection, id);
    const xcb_intern_atom_cookie_t states = AskAtom(connection, "_NET_WM_STATE");
    const std::array<xcb_intern_atom_cookie_t, 3> enlarging = {
        AskAtom(connection, "_NET_WM_STATE_MAXIMIZED_VERT"),
        AskAtom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ"),
        AskAtom(connection, "_NET_WM_STATE_FULLSCREEN")};
    const Owned<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, asked, nullptr), &std::free);
    const Owned<xcb_query_pointer_reply_t> buttons(
        xcb_query_pointer_reply(connection, pointer, nullptr), &std::free);
    const xcb_atom_t state = Atom(connection, states);
    std::array<xcb_atom_t, 3> enlarged{};
    std::transform(
        enlarging.begin(), enlarging.end(), enlarged.begin(),
        [connection](xcb_intern_atom_cookie_t cookie) { return Atom(connection, cookie); });
    // Tested only after all the replies are taken, as one left uncollected would stay queued in
    // the connection.
    if (!geometry) {
        return std::nullopt;
    }
    // The size is the server's, in its own pixels. A failed pointer query counts as no button
    // held.
    X11Window answer{QSize(geometry->width, geometry->height), false,
                     buttons && (buttons->mask & Buttons) != 0};
    // Needs a round trip of its own, since the property cannot be asked for before its atom is
    // known.
    const Values property = Property(connection, AskProperty(connection, id, state, XCB_ATOM_ATOM));
    for (const std::uint32_t atom : property.values) {
        // One match is enough: a window maximised in a single direction counts as enlarged.
        answer.enlarged =
            answer.enlarged || std::find(enlarged.begin(), enlarged.end(), atom) != enlarged.end();
    }
    return answer;
}

void X11Window::SayResizable(const QWindow& window, bool resizable) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) {
        return;
    }
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t motif = Atom(connection, AskAtom(connection, "_MOTIF_WM_HINTS"));
    const Values was = Property(connection, AskProperty(connection, id, motif, motif));
    // What stands when the window has no hint yet: every function allowed and the other fields
    // zero. An existing hint is copied over it, so its decorations and other fields survive the
    // rewrite below.
    std::array<std::uint32_t, 5> hint{MotifFunctionsGiven, MotifEvery, 0, 0, 0};
    std::copy_n(was.values.begin(), std::min(was.values.size(), hint.size()), hint.begin());
    std::uint32_t functions = MotifEvery;
    if ((hint[0] & MotifFunctionsGiven) != 0) {
        // Turns a list of exceptions into a list of what is allowed, so that the resize bit has
        // one meaning below. A value of 3, all but resize, gives 62 & ~3 = 60; resizable then
        // makes it 62, and not resizable leaves 60.
        functions = (hint[1] & MotifAllBut) != 0 ? MotifEvery & ~hint[1] : hint[1];
    }
    hint[0] |= MotifFunctionsGiven;
    hint[1] = resizable ? functions | MotifResize : functions & ~MotifResize;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motif, motif, 32,
                        std::uint32_t(hint.size()), hint.data());
    // xcb only buffers requests, and no reply is awaited here that would send them.
    xcb_flush(connection);
}

QString X11Window::WindowManager() {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) {
        return {};
    }
    const xcb_intern_atom_cookie_t asked = AskAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    const xcb_intern_atom_cookie_t named = AskAtom(connection, "_NET_WM_NAME");
    const xcb_intern_atom_cookie_t utf8 = AskAtom(connection, "UTF8_STRING");
    const xcb_atom_t check = Atom(connection, asked), name = Atom(connection, named),
                     text = Atom(connection, utf8);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const Values supporting =
        Property(connection, AskProperty(connection, root, check, XCB_ATOM_WINDOW));
    // A window manager that follows the EWMH convention puts the id of a window of its own on the
    // root, and its name on that window. Without the id there is no name to read.
    if (supporting.values.empty()) {
        return {};
    }
    constexpr std::uint32_t LongestName = 64; // in 32-bit units
    // Not read through Property, which accepts 32-bit values only: UTF-8 text has format 8.
    const Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, supporting.values.front(), name, text, 0, LongestName),
            nullptr),
        &std::free);
    if (!reply || reply->format != 8) {
        return {};
    }
    // The length is passed because the property's text need not end in a zero byte.
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

void X11Window::Resize(const QWindow& window, QSize pixels) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) {
        return;
    }
    // The values must follow the order of the mask's bits, width before height. They are unsigned,
    // so a negative size would wrap to a huge one.
    const std::array<std::uint32_t, 2> size{std::uint32_t(pixels.width()),
                                            std::uint32_t(pixels.height())};
    // A request only: a window manager may intercept it and choose another size.
    xcb_configure_window(connection, xcb_window_t(window.winId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size.data());
    xcb_flush(connection);
}

void X11Window::SetBackground(const QWindow& window, QRgb colour) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) {
        return;
    }
    const auto id = xcb_window_t(window.winId());
    const Owned<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id),
                                        nullptr),
        &std::free);
    const xcb_visualtype_t* visual =
        attributes ? VisualOf(connection, attributes->visual) : nullptr;
    // A colour is a pixel value of its own only where the visual splits it into fixed channels.
    if (visual == nullptr || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR) {
        return;
    }
    // With masks 0xFF0000, 0xFF00 and 0xFF the result is the colour's own RGB value. Its alpha is
    // not used, and bits outside the three masks stay zero.
    const std::uint32_t pixel = Channel(visual->red_mask, qRed(colour)) |
                                Channel(visual->green_mask, qGreen(colour)) |
                                Channel(visual->blue_mask, qBlue(colour));
    // Repaints nothing by itself: the server uses the new colour when it next clears or exposes
    // part of the window.
    xcb_change_window_attributes(connection, id, XCB_CW_BACK_PIXEL, &pixel);
    xcb_flush(connection);
}
