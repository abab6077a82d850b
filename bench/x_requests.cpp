// Preloaded into a program (LD_PRELOAD), counts what it sends its X server: every request, the
// image requests among them and the pixels those carry, in bytes. The counts go to the file that
// LIFE_X_REQUESTS names, three 64-bit numbers kept up to date as the program runs, so that a
// reader takes them before and after any stretch of its run. Each call goes on to libxcb's own.
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Counts {
    std::atomic<std::uint64_t> requests, imageRequests, imageBytes;
};

Counts* Shared() {
    static Counts* const counts = [] {
        const char* path = std::getenv("LIFE_X_REQUESTS");
        const int fd = path != nullptr ? open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600) : -1;
        if (fd < 0 || ftruncate(fd, sizeof(Counts)) != 0) {
            return static_cast<Counts*>(nullptr);
        }
        void* memory = mmap(nullptr, sizeof(Counts), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        return memory == MAP_FAILED ? nullptr : static_cast<Counts*>(memory);
    }();
    return counts;
}

void Count(std::uint64_t requests, std::uint64_t images, std::uint64_t bytes);

// libxcb's request functions call one another: only the outermost call is a request.
thread_local int depth = 0;

struct Request {
    Request() {
        if (depth++ == 0) {
            Count(1, 0, 0);
        }
    }
    ~Request() { --depth; }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;
};

void Count(std::uint64_t requests, std::uint64_t images, std::uint64_t bytes) {
    if (Counts* counts = Shared()) {
        counts->requests.fetch_add(requests, std::memory_order_relaxed);
        counts->imageRequests.fetch_add(images, std::memory_order_relaxed);
        counts->imageBytes.fetch_add(bytes, std::memory_order_relaxed);
    }
}

// libxcb's own function: from the library itself, which Qt's platform plugin may have loaded
// where a search from here would not look.
template <typename Function> Function Next(const char* library, const char* name) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        handle = dlopen(library, RTLD_NOW);
    }
    return reinterpret_cast<Function>(dlsym(handle, name));
}

constexpr const char* Xcb = "libxcb.so.1";
constexpr const char* XcbShm = "libxcb-shm.so.0";

constexpr std::uint64_t BytesPerPixel = 4;

} // namespace

extern "C" {

unsigned int xcb_send_request(xcb_connection_t* c, int flags, struct iovec* vector,
                              const xcb_protocol_request_t* request) {
    static const auto next = Next<decltype(&xcb_send_request)>(Xcb, "xcb_send_request");
    const Request counted;
    return next(c, flags, vector, request);
}

uint64_t xcb_send_request64(xcb_connection_t* c, int flags, struct iovec* vector,
                            const xcb_protocol_request_t* request) {
    static const auto next = Next<decltype(&xcb_send_request64)>(Xcb, "xcb_send_request64");
    const Request counted;
    return next(c, flags, vector, request);
}

unsigned int xcb_send_request_with_fds(xcb_connection_t* c, int flags, struct iovec* vector,
                                       const xcb_protocol_request_t* request, unsigned int num_fds,
                                       int* fds) {
    static const auto next =
        Next<decltype(&xcb_send_request_with_fds)>(Xcb, "xcb_send_request_with_fds");
    const Request counted;
    return next(c, flags, vector, request, num_fds, fds);
}

uint64_t xcb_send_request_with_fds64(xcb_connection_t* c, int flags, struct iovec* vector,
                                     const xcb_protocol_request_t* request, unsigned int num_fds,
                                     int* fds) {
    static const auto next =
        Next<decltype(&xcb_send_request_with_fds64)>(Xcb, "xcb_send_request_with_fds64");
    const Request counted;
    return next(c, flags, vector, request, num_fds, fds);
}

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x,
                                    uint16_t src_y, uint16_t src_width, uint16_t src_height,
                                    int16_t dst_x, int16_t dst_y, uint8_t depth, uint8_t format,
                                    uint8_t send_event, xcb_shm_seg_t shmseg, uint32_t offset) {
    static const auto next = Next<decltype(&xcb_shm_put_image)>(XcbShm, "xcb_shm_put_image");
    Count(0, 1, std::uint64_t(src_width) * src_height * BytesPerPixel);
    return next(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height,
                dst_x, dst_y, depth, format, send_event, shmseg, offset);
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, xcb_drawable_t drawable,
                                xcb_gcontext_t gc, uint16_t width, uint16_t height, int16_t dst_x,
                                int16_t dst_y, uint8_t left_pad, uint8_t depth, uint32_t data_len,
                                const uint8_t* data) {
    static const auto next = Next<decltype(&xcb_put_image)>(Xcb, "xcb_put_image");
    Count(0, 1, std::uint64_t(width) * height * BytesPerPixel);
    return next(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len,
                data);
}

} // extern "C"
