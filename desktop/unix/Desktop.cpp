// Which display Qt is to use, and the broken connection told once, where X11 and Wayland are the
// windowing systems.
#include "Desktop.h"
#include "WaylandClient.h"
#include "XServer.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QtGlobal>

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

// The global by which a compositor offers to draw the windows' title bars and frames.
constexpr const char* DecorationManager = "zxdg_decoration_manager_v1";

void Global(void* data, wl_registry* /*registry*/, std::uint32_t /*name*/, const char* interface,
            std::uint32_t /*version*/) {
    if (std::strcmp(interface, DecorationManager) == 0) {
        static_cast<Answer*>(data)->drawsDecorations = true;
    }
}

void GlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener RegistryListener{.global = Global, .global_remove = GlobalRemove};

// The compositor has handled every request before the sync, the registry's among them, and has
// sent every global.
void SyncDone(void* data, wl_callback* /*callback*/, std::uint32_t /*serial*/) {
    static_cast<Answer*>(data)->compositor = Compositor::Answers;
}

const wl_callback_listener SyncListener{.done = SyncDone};

// Delivers the compositor's events until the sync's done, the connection's end, an error the
// compositor tells or the deadline. libwayland reads and writes without waiting, so poll is the
// one call that waits, and never past the deadline.
void AwaitSync(const WaylandClient::Library& wl, wl_display* display, const Answer& answer) {
    const QDeadlineTimer deadline(DisplayDeadlineMs);
    while (answer.compositor == Compositor::Silent) {
        if (wl.display_prepare_read(display) != 0) {
            // Events read already wait: delivered before anything more is read.
            if (wl.display_dispatch_pending(display) < 0) {
                return;
            }
            continue;
        }
        // What did not fit into the socket is written once there is room; a compositor that
        // does not read leaves it unwritten until the deadline.
        const bool unsent = wl.display_flush(display) < 0 && errno == EAGAIN;
        pollfd wait{wl.display_get_fd(display), short(unsent ? POLLIN | POLLOUT : POLLIN), 0};
        const int ready = poll(&wait, 1, int(deadline.remainingTime()));
        if (ready == 0 || (ready < 0 && errno != EINTR)) {
            wl.display_cancel_read(display);
            return; // the deadline passed
        }
        // Anything but a signal or room to write is for the read to tell: events, or the end.
        if (ready < 0 || (wait.revents & ~POLLOUT) == 0) {
            wl.display_cancel_read(display);
            continue;
        }
        if (wl.display_read_events(display) < 0) {
            return; // closed on us, or words that are not Wayland's
        }
        // The display's own events, an error among them, are delivered with the rest only.
        if (wl.display_dispatch_pending(display) < 0) {
            return; // the compositor told of an error
        }
    }
}

// Whether a compositor answers on its socket: the registry's globals and a sync's done within
// the deadline. A compositor that accepts and never replies, or one stopped, would otherwise
// hold Qt's first round trip for ever.
Answer Probe(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof(address.sun_path)) {
        return {};
    }
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    // Not blocking: neither the connect nor libwayland's reads and writes wait on the compositor.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return {};
    }
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // A full backlog, a compositor that no longer accepts, makes connect fail with EAGAIN.
        const bool backlogFull = errno == EAGAIN;
        close(fd);
        return {backlogFull ? Compositor::Silent : Compositor::Absent};
    }
    const WaylandClient::Library* const library = WaylandClient::Load();
    if (library == nullptr) {
        close(fd);
        return {};
    }
    const WaylandClient::Library& wl = *library;
    // The display owns the socket from here, and closes it even where it cannot be made.
    wl_display* display = wl.display_connect_to_fd(fd);
    Answer answer{Compositor::Silent};
    if (display == nullptr) {
        return answer;
    }
    wl_registry* registry = wl.GetRegistry(display);
    wl.AddListener(registry, &RegistryListener, &answer);
    wl_callback* sync = wl.Sync(display);
    wl.AddListener(sync, &SyncListener, &answer);
    AwaitSync(wl, display, answer);
    wl.Destroy(sync);
    wl.Destroy(registry);
    wl.display_disconnect(display);
    return answer;
}

// A display that took the connection and gave no answer within the deadline.
std::string DidNotAnswer(const std::string& display) {
    return display + " did not answer within " +
           QByteArray::number(DisplayDeadlineMs / 1000.0).toStdString() + " s";
}

// Why nothing answered at the display that variable names: it names none, or none answers there.
std::string NoAnswerAt(const char* variable, const char* missing) {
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
void LeaveDecorationsToTheCompositor() {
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
    XServer xServer = XServer::Absent;
    for (qsizetype i = 0; i < platforms.size(); ++i) {
        const QByteArray& platform = platforms[i];
        bool answers = true; // another platform, chosen on purpose, is never second-guessed
        if (platform.startsWith("xcb")) {
            triedX = true;
            xServer = AskXServer();
            answers = xServer == XServer::Answers;
        } else if (platform.startsWith("wayland") && !handedOver) {
            triedWayland = true;
            const Answer answer = Probe(CompositorSocket());
            compositor = answer.compositor;
            answers = compositor == Compositor::Answers;
            if (answers && answer.drawsDecorations) {
                LeaveDecorationsToTheCompositor();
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
            why = xServer == XServer::Silent
                      ? DidNotAnswer("the X server at DISPLAY=" + qgetenv("DISPLAY").toStdString())
                      : NoAnswerAt("DISPLAY", "no X server");
        }
        if (triedWayland) {
            why += why.empty() ? "" : " and ";
            why +=
                compositor == Compositor::Silent
                    ? DidNotAnswer("the Wayland compositor at " + CompositorSocket().toStdString())
                    : NoAnswerAt("WAYLAND_DISPLAY", "no Wayland compositor");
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
