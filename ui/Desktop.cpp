/*
 * Checks whether a display server answers for Qt's xcb or wayland platform and, if none does,
 * returns a message saying why; an empty string means there is nothing to report. Each probe opens
 * a connection and closes it again at once. Without LIFE_UNIX_DESKTOP nothing is probed. A
 * separate function ends the process on Wayland without the usual teardown.
 */
#include "Desktop.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

#ifdef LIFE_UNIX_DESKTOP
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#endif

namespace Desktop {

#ifdef LIFE_UNIX_DESKTOP

namespace {

bool XServerAnswers() {
    // xcb_connect returns an object even on failure, so the error is asked for separately and the
    // disconnect is due either way. The null name means DISPLAY.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// Where the compositor listens: WAYLAND_DISPLAY, by default wayland-0, in XDG_RUNTIME_DIR
// unless it is a path of its own.
bool CompositorAnswers() {
    QByteArray path = qgetenv("WAYLAND_DISPLAY");
    if (path.isEmpty()) {
        path = "wayland-0";
    }
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) {
            return false;
        }
        path = runtime + '/' + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that just fills sun_path is refused too: the zeroed byte after the copied ones ends
    // the string.
    if (std::size_t(path.size()) >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool answers =
        fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) {
        close(fd);
    }
    return answers;
}

std::string Named(const char* variable, const char* missing) {
    const QByteArray value = qgetenv(variable);
    return value.isEmpty()
               ? std::string(variable) + " is not set"
               : std::string(missing) + " answers at " + variable + '=' + value.toStdString();
}

} // namespace

std::string MissingDisplay() {
    const QByteArray named = qgetenv("QT_QPA_PLATFORM");
    bool tryX = named.isEmpty(), tryWayland = named.isEmpty(); // Qt tries both by itself
    // An unset variable splits into one empty entry, which changes nothing. With "xcb;offscreen"
    // the second entry returns before any probe.
    for (const QByteArray& platform : named.split(';')) {
        if (platform.startsWith("xcb")) {
            tryX = true;
        } else if (platform.startsWith("wayland")) {
            tryWayland = true;
        } else if (!platform.isEmpty()) {
            return {}; // another platform, chosen on purpose
        }
    }
    // One answer is enough; Wayland is not probed once X has answered.
    if ((tryX && XServerAnswers()) || (tryWayland && CompositorAnswers())) {
        return {};
    }
    std::string why;
    if (tryX && tryWayland && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    } else {
        if (tryX) {
            why = Named("DISPLAY", "no X server");
        }
        if (tryWayland) {
            why += (why.empty() ? "" : " and ") + Named("WAYLAND_DISPLAY", "no Wayland compositor");
        }
    }
    return "life: no display could be opened: " + why +
           "; set DISPLAY or WAYLAND_DISPLAY to a running display server";
}

#else

std::string MissingDisplay() {
    return {};
}

#endif

void EndWhereTeardownHangs(int code) {
    if (QGuiApplication::platformName().startsWith("wayland")) {
        // _Exit runs no destructors or atexit handlers and need not flush stdio, so buffered
        // output is written first.
        std::fflush(nullptr);
        std::_Exit(code);
    }
}

} // namespace Desktop
