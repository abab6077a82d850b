#include "XServer.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>

#include <xcb/xcb.h>

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Desktop {

namespace {

// The display's number where DISPLAY names one on this host, ":N", ":N.S" or "unix:N"; none for
// another host or form.
std::optional<int> LocalDisplay(const QByteArray& display) {
    const qsizetype colon = display.lastIndexOf(':');
    const QByteArray host = display.left(colon);
    if (colon < 0 || !(host.isEmpty() || host == "unix")) {
        return std::nullopt;
    }
    bool number = false;
    const int at = display.mid(colon + 1).split('.').first().toInt(&number);
    return number && at >= 0 ? std::optional(at) : std::nullopt;
}

// A socket connecting without blocking to the display's abstract name, as libxcb first tries on
// Linux, else to its file; -1 where nothing listens at either.
int Connect(int display, const QDeadlineTimer& deadline) {
    const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(display);
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t start = abstract ? 1 : 0; // the abstract name starts with a zero byte
        std::memcpy(address.sun_path + start, path.constData(), std::size_t(path.size()));
        const auto length =
            socklen_t(offsetof(sockaddr_un, sun_path) + start + std::size_t(path.size()));
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            return -1;
        }
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
            return fd;
        }
        // A full backlog: a server that no longer takes connections, which is no answer yet.
        if (errno == EAGAIN || errno == EINPROGRESS) {
            pollfd wait{fd, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            if (poll(&wait, 1, int(deadline.remainingTime())) > 0 &&
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) {
                return fd;
            }
            close(fd);
            return -2; // there, but silent
        }
        close(fd);
    }
    return -1;
}

// Whether the server answers a connection set-up: the byte order, the protocol's version and no
// authorisation; any reply at all, which comes at once from a server at work.
bool SetUpAnswered(int fd, const QDeadlineTimer& deadline) {
    constexpr std::uint16_t Major = 11;
    std::uint8_t request[12] = {};
    request[0] = std::endian::native == std::endian::little ? 'l' : 'B';
    std::memcpy(request + 2, &Major, sizeof Major);
    if (send(fd, request, sizeof request, MSG_NOSIGNAL) != ssize_t(sizeof request)) {
        return false;
    }
    pollfd wait{fd, POLLIN, 0};
    char reply = 0;
    return poll(&wait, 1, int(deadline.remainingTime())) > 0 && recv(fd, &reply, 1, 0) == 1;
}

bool XcbConnects() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

} // namespace

XServer AskXServer() {
    const std::optional<int> display = LocalDisplay(qgetenv("DISPLAY"));
    if (!display) {
        return XcbConnects() ? XServer::Answers : XServer::Absent;
    }
    const QDeadlineTimer deadline(DisplayDeadlineMs);
    const int fd = Connect(*display, deadline);
    if (fd == -1) {
        return XServer::Absent;
    }
    const bool answered = fd >= 0 && SetUpAnswered(fd, deadline);
    if (fd >= 0) {
        close(fd);
    }
    if (!answered) {
        return XServer::Silent;
    }
    // It answers: whether it lets this process in is for xcb's own connection to say.
    return XcbConnects() ? XServer::Answers : XServer::Absent;
}

} // namespace Desktop
