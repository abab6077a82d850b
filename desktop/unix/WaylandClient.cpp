/*
 * Opens libwayland-client at run time, fills a table with its functions and interface
 * descriptions, and builds a few core protocol requests on top of that table. Load comes first and
 * must return non-null, since each request goes through the looked-up proxy_marshal_flags. Typed
 * objects are cast to wl_proxy, the form in which libwayland handles them all, and a request that
 * creates an object returns its new proxy.
 */
#include "WaylandClient.h"

#include <dlfcn.h>

namespace WaylandClient {

namespace {

// The opcodes and versions of the requests made here, as the core protocol numbers them.
constexpr std::uint32_t DisplaySync = 0, DisplayGetRegistry = 1, RegistryBind = 0;
// An opcode counts within its own interface, so the same number means another request on another
// kind of object.
constexpr std::uint32_t SeatGetPointer = 0, SeatRelease = 3, PointerRelease = 1;

// Symbol is deduced from the member passed in, so one template serves functions and interface data
// alike.
template <typename Symbol> bool Find(void* library, const char* name, Symbol& symbol) {
    symbol = reinterpret_cast<Symbol>(dlsym(library, name));
    return symbol != nullptr;
}

// The chain of lookups stops at the first missing name and leaves the later members null, so the
// table is usable only when complete comes back true. A library too old for one of the names
// counts as none.
Library Loaded(bool& complete) {
    Library l{};
    // The handle is not closed: the pointers in the table need the library to stay mapped.
    void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    complete = library != nullptr && Find(library, "wl_display_connect", l.display_connect) &&
               Find(library, "wl_display_connect_to_fd", l.display_connect_to_fd) &&
               Find(library, "wl_display_disconnect", l.display_disconnect) &&
               Find(library, "wl_display_get_fd", l.display_get_fd) &&
               Find(library, "wl_display_roundtrip", l.display_roundtrip) &&
               Find(library, "wl_display_prepare_read", l.display_prepare_read) &&
               Find(library, "wl_display_cancel_read", l.display_cancel_read) &&
               Find(library, "wl_display_read_events", l.display_read_events) &&
               Find(library, "wl_display_dispatch_pending", l.display_dispatch_pending) &&
               Find(library, "wl_display_flush", l.display_flush) &&
               Find(library, "wl_display_create_queue", l.display_create_queue) &&
               Find(library, "wl_display_roundtrip_queue", l.display_roundtrip_queue) &&
               Find(library, "wl_event_queue_destroy", l.event_queue_destroy) &&
               Find(library, "wl_proxy_create_wrapper", l.proxy_create_wrapper) &&
               Find(library, "wl_proxy_wrapper_destroy", l.proxy_wrapper_destroy) &&
               Find(library, "wl_proxy_set_queue", l.proxy_set_queue) &&
               Find(library, "wl_proxy_marshal_flags", l.proxy_marshal_flags) &&
               Find(library, "wl_proxy_add_listener", l.proxy_add_listener) &&
               Find(library, "wl_proxy_destroy", l.proxy_destroy) &&
               Find(library, "wl_proxy_get_version", l.proxy_get_version) &&
               Find(library, "wl_registry_interface", l.registry_interface) &&
               Find(library, "wl_callback_interface", l.callback_interface) &&
               Find(library, "wl_output_interface", l.output_interface) &&
               Find(library, "wl_seat_interface", l.seat_interface) &&
               Find(library, "wl_pointer_interface", l.pointer_interface);
    return l;
}

} // namespace

const Library* Load() {
    static bool complete = false;
    // Initialised once, even with several threads calling. A failure is kept too: later calls
    // return null without trying again.
    static const Library library = Loaded(complete);
    return complete ? &library : nullptr;
}

wl_registry* Library::GetRegistry(wl_display* display) const {
    auto* proxy = reinterpret_cast<wl_proxy*>(display);
    // The last null holds the place of the new object's id, which libwayland fills in.
    return reinterpret_cast<wl_registry*>(proxy_marshal_flags(
        proxy, DisplayGetRegistry, registry_interface, proxy_get_version(proxy), 0, nullptr));
}

wl_callback* Library::Sync(wl_display* display) const {
    auto* proxy = reinterpret_cast<wl_proxy*>(display);
    return reinterpret_cast<wl_callback*>(proxy_marshal_flags(
        proxy, DisplaySync, callback_interface, proxy_get_version(proxy), 0, nullptr));
}

void* Library::Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
                    std::uint32_t version) const {
    // The registry's bind does not fix the type of the new object, so the interface's name and
    // version travel with the request. The version is given twice, for the local proxy and for the
    // compositor, and must not exceed the one announced.
    return proxy_marshal_flags(reinterpret_cast<wl_proxy*>(registry), RegistryBind, interface,
                               version, 0, name, interface->name, version, nullptr);
}

wl_pointer* Library::GetPointer(wl_seat* seat) const {
    auto* proxy = reinterpret_cast<wl_proxy*>(seat);
    return reinterpret_cast<wl_pointer*>(proxy_marshal_flags(
        proxy, SeatGetPointer, pointer_interface, proxy_get_version(proxy), 0, nullptr));
}

void Library::Release(wl_seat* seat) const {
    auto* proxy = reinterpret_cast<wl_proxy*>(seat);
    // No object is created, hence the null interface. The flag destroys the proxy along with the
    // request, so the seat must not be used or passed to Destroy afterwards.
    proxy_marshal_flags(proxy, SeatRelease, nullptr, proxy_get_version(proxy),
                        WL_MARSHAL_FLAG_DESTROY);
}

void Library::Release(wl_pointer* pointer) const {
    auto* proxy = reinterpret_cast<wl_proxy*>(pointer);
    proxy_marshal_flags(proxy, PointerRelease, nullptr, proxy_get_version(proxy),
                        WL_MARSHAL_FLAG_DESTROY);
}

} // namespace WaylandClient
