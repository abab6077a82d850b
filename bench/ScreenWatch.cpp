/*
 * Follows a launched program's window over one xcb connection that lasts as long as the object.
 * The constructor subscribes to changes among the root's children; WaitForFirstPicture takes the
 * first suitable window from those events, keeps its place up to date and samples the screen at
 * its centre. Events queue up between calls, so Forget has to run before a launch, or an older
 * window's map event could be taken for the new one's.
 */
#include "ScreenWatch.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr std::uint8_t EventType = 0x7f;    // of response_type, without the sent-by-a-client bit
constexpr std::uint32_t Colour = 0xffffffU; // of a pixel, without the depth's spare bits
constexpr std::uint32_t AllPlanes = ~0U;    // of an image, asked for
constexpr int EventWaitMs = 10;             // between looks, until a window is there
constexpr useconds_t PixelWaitUs = 200;     // between looks at its middle pixel

} // namespace

ScreenWatch::ScreenWatch() : connection_(xcb_connect(nullptr, nullptr)) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // Reports the mapping, moving and resizing of the root's direct children, which are the frames
    // when a window manager wraps its windows. The flush sends the request now, as xcb would
    // otherwise keep it in its buffer.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
}

ScreenWatch::~ScreenWatch() {
    xcb_disconnect(connection_);
}

void ScreenWatch::Forget() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        std::free(event);
    }
}

bool ScreenWatch::WaitForFirstPicture(int ms) {
    QElapsedTimer waited;
    waited.start();
    xcb_window_t frame = XCB_NONE;
    QRect place;
    while (waited.elapsed() < ms) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            // Both casts are made before the type is known, so their fields may be read only after
            // the matching type check below.
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            const auto* moved = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            const int type = event->response_type & EventType;
            // Override-redirect windows, such as menus and tooltips, are passed over, and once a
            // frame is chosen later maps are ignored.
            if (type == XCB_MAP_NOTIFY && frame == XCB_NONE && !map->override_redirect) {
                frame = map->window;
                // A map event carries no size, so the server is asked; configure events then
                // replace the answer.
                place = Geometry(frame);
            } else if (type == XCB_CONFIGURE_NOTIFY && frame != XCB_NONE &&
                       moved->window == frame) {
                place = QRect(moved->x, moved->y, moved->width, moved->height);
            }
            std::free(event);
        }
        // With no place to sample yet, poll sleeps until an event arrives or 10 ms pass, so the
        // deadline is still checked.
        if (frame == XCB_NONE || place.isEmpty()) {
            pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&readable, 1, EventWaitMs);
            continue;
        }
        // The mask matters for black: a pixel of 0xff000000 has only spare bits set and gives 0,
        // so the wait goes on.
        if ((PixelAt(place.center()) & Colour) != 0) {
            return true;
        }
        usleep(PixelWaitUs);
    }
    return false;
}

// A window that is already gone gives no reply; the empty rectangle then keeps the caller waiting
// for a configure event.
QRect ScreenWatch::Geometry(xcb_window_t window) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    if (geometry == nullptr) {
        return {};
    }
    const QRect place(geometry->x, geometry->y, geometry->width, geometry->height);
    std::free(geometry);
    return place;
}

// Reads from the root, so the point is in screen coordinates and the pixel is what is visible
// there. A failed request, for instance for a point off the screen, or a pixel of under four bytes
// gives 0, which the caller takes as no picture yet.
std::uint32_t ScreenWatch::PixelAt(QPoint at) {
    xcb_get_image_reply_t* pixel = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(at.x()),
                      std::int16_t(at.y()), 1, 1, AllPlanes),
        nullptr);
    std::uint32_t colour = 0;
    if (pixel != nullptr && xcb_get_image_data_length(pixel) >= int(sizeof colour)) {
        std::copy_n(xcb_get_image_data(pixel), sizeof colour,
                    reinterpret_cast<std::uint8_t*>(&colour));
    }
    std::free(pixel);
    return colour;
}
