// libwayland-client, loaded the first time a compositor is asked and not before, so that a start
// on X11 never loads it nor what it needs. Each member is libwayland's own function of that name
// without its wl_ prefix; the few protocol requests that libwayland's header makes inline are
// made here of those, with the interfaces taken from the library as well.
#pragma once

#include <wayland-client-core.h>
#include <wayland-client-protocol.h>

#include <cstdint>

namespace WaylandClient {

struct Library {
    decltype(&wl_display_connect) display_connect;
    decltype(&wl_display_connect_to_fd) display_connect_to_fd;
    decltype(&wl_display_disconnect) display_disconnect;
    decltype(&wl_display_get_fd) display_get_fd;
    decltype(&wl_display_roundtrip) display_roundtrip;
    decltype(&wl_display_prepare_read) display_prepare_read;
    decltype(&wl_display_cancel_read) display_cancel_read;
    decltype(&wl_display_read_events) display_read_events;
    decltype(&wl_display_dispatch_pending) display_dispatch_pending;
    decltype(&wl_display_flush) display_flush;
    decltype(&wl_display_create_queue) display_create_queue;
    decltype(&wl_display_roundtrip_queue) display_roundtrip_queue;
    decltype(&wl_event_queue_destroy) event_queue_destroy;
    decltype(&wl_proxy_create_wrapper) proxy_create_wrapper;
    decltype(&wl_proxy_wrapper_destroy) proxy_wrapper_destroy;
    decltype(&wl_proxy_set_queue) proxy_set_queue;
    decltype(&wl_proxy_marshal_flags) proxy_marshal_flags;
    decltype(&wl_proxy_add_listener) proxy_add_listener;
    decltype(&wl_proxy_destroy) proxy_destroy;
    decltype(&wl_proxy_get_version) proxy_get_version;
    const wl_interface* registry_interface;
    const wl_interface* callback_interface;
    const wl_interface* output_interface;
    const wl_interface* seat_interface;
    const wl_interface* pointer_interface;

    // The requests and the listeners of the objects the game asks for.
    wl_registry* GetRegistry(wl_display* display) const;
    wl_callback* Sync(wl_display* display) const;
    void* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
               std::uint32_t version) const;
    wl_pointer* GetPointer(wl_seat* seat) const;
    void Release(wl_seat* seat) const;       // from version 5
    void Release(wl_pointer* pointer) const; // from version 3
    template <typename Object, typename Listener>
    int AddListener(Object* object, const Listener* listener, void* data) const {
        using Function = void (*)();
        return proxy_add_listener(reinterpret_cast<wl_proxy*>(object),
                                  reinterpret_cast<Function*>(const_cast<Listener*>(listener)),
                                  data);
    }
    template <typename Object> void Destroy(Object* object) const {
        proxy_destroy(reinterpret_cast<wl_proxy*>(object));
    }
};

// The library, loaded once; none where it cannot be, as where no Wayland is installed.
const Library* Load();

} // namespace WaylandClient
