// A window manager that holds each window at the size it was mapped at: it maps what asks to be
// mapped and drops every request for a new place or size without the word back that ICCCM asks
// for, as Marco does while it holds a frame in a drag. Once the root has a LIFE_GRANT property
// it grants them. It tells that it runs as window managers do, on the root.
// Usage: dropping_wm
#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The request's values, in the order of its mask's bits, as ConfigureWindow takes them.
void Grant(xcb_connection_t* connection, const xcb_configure_request_event_t& request) {
    const std::array<std::pair<std::uint16_t, std::uint32_t>, 7> fields{{
        {XCB_CONFIG_WINDOW_X, std::uint32_t(request.x)},
        {XCB_CONFIG_WINDOW_Y, std::uint32_t(request.y)},
        {XCB_CONFIG_WINDOW_WIDTH, request.width},
        {XCB_CONFIG_WINDOW_HEIGHT, request.height},
        {XCB_CONFIG_WINDOW_BORDER_WIDTH, request.border_width},
        {XCB_CONFIG_WINDOW_SIBLING, request.sibling},
        {XCB_CONFIG_WINDOW_STACK_MODE, request.stack_mode},
    }};
    std::array<std::uint32_t, 7> values{};
    std::size_t count = 0;
    for (const auto& [bit, value] : fields) {
        if ((request.value_mask & bit) != 0) {
            values[count++] = value;
        }
    }
    xcb_configure_window(connection, request.window, request.value_mask, values.data());
}

} // namespace

int main() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                                 XCB_EVENT_MASK_PROPERTY_CHANGE;
    if (std::unique_ptr<xcb_generic_error_t, decltype(&std::free)>(
            xcb_request_check(connection, xcb_change_window_attributes_checked(
                                              connection, root, XCB_CW_EVENT_MASK, &events)),
            &std::free)) {
        return 1; // another window manager runs
    }
    const xcb_window_t check = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, check, root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t supporting = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    for (const xcb_window_t on : {root, check}) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, on, supporting, XCB_ATOM_WINDOW, 32,
                            1, &check);
    }
    const xcb_atom_t grant = Atom(connection, "LIFE_GRANT");
    xcb_flush(connection);
    bool granting = false;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        switch (event->response_type & 0x7f) {
        case XCB_MAP_REQUEST:
            xcb_map_window(connection, reinterpret_cast<xcb_map_request_event_t*>(event)->window);
            break;
        case XCB_CONFIGURE_REQUEST:
            if (granting) {
                Grant(connection, *reinterpret_cast<xcb_configure_request_event_t*>(event));
            }
            break;
        case XCB_PROPERTY_NOTIFY:
            granting =
                granting || reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == grant;
            break;
        default:
            break;
        }
        xcb_flush(connection);
    }
    return 0;
}
