// The display check and the broken connection, where X11 and Wayland are the windowing systems.
#include "Desktop.h"

#include <QDeadlineTimer>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Desktop {

namespace {

// Longer than any compositor at work takes to answer, short enough for the line to come well
// within five seconds of the start.
constexpr int CompositorDeadlineMs = 2500;

bool XServerAnswers() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// Where the compositor listens, as libwayland finds it: WAYLAND_DISPLAY, by default wayland-0,
// in XDG_RUNTIME_DIR unless it is a path of its own. Empty where there is no such place.
QByteArray CompositorSocket() {
    QByteArray path = qgetenv("WAYLAND_DISPLAY");
    if (path.isEmpty()) {
        path = "wayland-0";
    }
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) {
            return {};
        }
        path = runtime + '/' + path;
    }
    return path;
}

enum class Compositor { Absent, Silent, Answers };

struct Answer {
    Compositor compositor = Compositor::Absent;
    bool drawsDecorations = false; // it offers to draw the windows' title bars and frames
};

// Whether a compositor answers on its socket: its globals and one wl_display.sync on the wire,
// and the sync's done event within the deadline. A compositor that accepts and never replies,
// or one stopped, would otherwise hold Qt's first round trip for ever.
Answer Probe(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof(address.sun_path)) {
        return {};
    }
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return {};
    }
    Answer answer;
    // A full backlog, a compositor that no longer accepts, makes connect fail with EAGAIN.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
        errno == EAGAIN) {
        answer.compositor = Compositor::Silent;
    }
    // The requests, in the host's byte order as the wire has it: an object, then the message's
    // size and opcode, then the id of the object each creates. The display (1) makes the
    // registry (2), which lists the globals, then a callback (3), done once all came.
    constexpr std::uint32_t Display = 1, Registry = 2, Callback = 3, Header = 8;
    constexpr std::uint32_t Sync = 0, GetRegistry = 1, Global = 0, Done = 0;
    const std::uint32_t requests[] = {Display, (12U << 16) | GetRegistry, Registry,
                                      Display, (12U << 16) | Sync,        Callback};
    if (answer.compositor == Compositor::Silent &&
        send(fd, requests, sizeof requests, MSG_NOSIGNAL) == ssize_t(sizeof requests)) {
        QDeadlineTimer deadline(CompositorDeadlineMs);
        QByteArray received;
        pollfd wait{fd, POLLIN, 0};
        while (answer.compositor == Compositor::Silent &&
               poll(&wait, 1, int(deadline.remainingTime())) > 0) {
            char chunk[4096];
            const ssize_t size = recv(fd, chunk, sizeof chunk, 0);
            if (size <= 0) {
                break; // closed on us: no compositor to work with
            }
            received.append(chunk, size);
            // Whole events only; the rest waits for more.
            while (std::size_t(received.size()) >= Header) {
                std::uint32_t header[2];
                std::memcpy(header, received.constData(), Header);
                const std::uint32_t length = header[1] >> 16, opcode = header[1] & 0xffffU;
                if (header[0] == Callback && opcode == Done) {
                    answer.compositor = Compositor::Answers;
                    break;
                }
                if (length < Header || std::size_t(received.size()) < length) {
                    break;
                }
                // A global: its name, then its interface as a string of a length with the
                // closing zero, then its version.
                if (header[0] == Registry && opcode == Global && length >= Header + 8) {
                    std::uint32_t characters = 0;
                    std::memcpy(&characters, received.constData() + Header + 4, 4);
                    if (characters > 0 && Header + 8 + characters <= length) {
                        answer.drawsDecorations |= received.mid(Header + 8, characters - 1) ==
                                                   "zxdg_decoration_manager_v1";
                    }
                }
                received.remove(0, qsizetype(length));
            }
        }
    }
    close(fd);
    return answer;
}

std::string Named(const char* variable, const char* missing) {
    const QByteArray value = qgetenv(variable);
    return value.isEmpty()
               ? std::string(variable) + " is not set"
               : std::string(missing) + " answers at " + variable + '=' + value.toStdString();
}

// Qt 6.4 draws title bars only where its GL buffers work: its first look at whether it may
// draw them loads the GL drivers, some 50 MB for a game that draws into shared memory. Where the
// compositor offers to draw them itself (KWin, sway), it does so for Qt's windows, which leave
// it the choice: Qt is told before it looks that its own are not wanted, unless the user has
// said otherwise.
void DecorationsByTheCompositor() {
    if (!qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION")) {
        qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    }
}

// The platforms that Qt 6 tries when none is named, in its order: Wayland first where
// WAYLAND_DISPLAY is set or the session is Wayland's, then X11. Wayland's default socket is
// tried after them, as Qt would not go there by itself.
QList<QByteArray> DefaultPlatforms() {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        qgetenv("XDG_SESSION_TYPE") == "wayland") {
        return {"wayland", "xcb"};
    }
    return {"xcb", "wayland"};
}

} // namespace

std::string ChooseDisplay() {
    const QByteArray named = qgetenv("QT_QPA_PLATFORM");
    const QList<QByteArray> platforms = named.isEmpty() ? DefaultPlatforms() : named.split(';');
    // A compositor handed over as an open connection is Qt's to use as it is.
    const bool handedOver = !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET");
    bool triedX = false, triedWayland = false;
    Compositor compositor = Compositor::Absent;
    for (qsizetype i = 0; i < platforms.size(); ++i) {
        const QByteArray& platform = platforms[i];
        bool answers = true; // another platform, chosen on purpose, is never second-guessed
        if (platform.startsWith("xcb")) {
            triedX = true;
            answers = XServerAnswers();
        } else if (platform.startsWith("wayland") && !handedOver) {
            triedWayland = true;
            const Answer answer = Probe(CompositorSocket());
            compositor = answer.compositor;
            answers = compositor == Compositor::Answers;
            if (answers && answer.drawsDecorations) {
                DecorationsByTheCompositor();
            }
        } else if (platform.isEmpty()) {
            continue;
        }
        if (answers) {
            // Qt would first try what does not answer, with a warning on the way or no end to
            // its wait: it starts where something does.
            if (i > 0) {
                qputenv("QT_QPA_PLATFORM", platforms.sliced(i).join(';'));
            }
            return {};
        }
    }
    std::string why;
    if (triedX && triedWayland && compositor == Compositor::Absent &&
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    } else {
        if (triedX) {
            why = Named("DISPLAY", "no X server");
        }
        if (triedWayland) {
            why += why.empty() ? "" : " and ";
            why += compositor == Compositor::Silent
                       ? "the Wayland compositor at " + CompositorSocket().toStdString() +
                             " did not answer within " +
                             QByteArray::number(CompositorDeadlineMs / 1000.0).toStdString() + " s"
                       : Named("WAYLAND_DISPLAY", "no Wayland compositor");
        }
    }
    return "life: no display could be opened: " + why +
           "; set DISPLAY or WAYLAND_DISPLAY to a running display server";
}

void SayConnectionBrokeOnce() {
    // Installed before any thread of Qt's runs, and never again: only read from the handler.
    static QtMessageHandler next = nullptr;
    static std::atomic_flag said;
    next = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            const bool broke = message.startsWith(QLatin1String("The Wayland connection "));
            // The first thread to tell of it says the line and ends the process as Qt would; a
            // second waits for that end, which would otherwise cut the line short.
            if (broke && said.test_and_set()) {
                said.wait(true);
            }
            if (next != nullptr) {
                next(type, context, message);
            }
            if (broke) {
                std::fflush(stderr);
                std::_Exit(1);
            }
        });
}

} // namespace Desktop
