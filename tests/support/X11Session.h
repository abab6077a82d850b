// A display of our own for programs that need a real one: Xvfb on a display number it finds
// free itself, with openbox managing its windows; and small helpers to drive it.
#pragma once

#include "Processes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMargins>
#include <QRect>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace x11 {

// The suites and bench/ drive the X server through its tools with these.
using support::Run;
using support::WaitFor;

// The visible window whose caption is title, or nothing.
inline QString FindWindow(const QString& title) {
    return Run("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"})
        .section('\n', 0, 0);
}

// The window's place and size on the screen, without the window manager's frame.
inline QRect WindowGeometry(const QString& window) {
    const QString info = Run("xwininfo", {"-id", window});
    const auto number = [&info](const QString& label) {
        return QRegularExpression(label + ":\\s+(-?\\d+)").match(info).captured(1).toInt();
    };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
            number("Height")};
}

inline QPoint WindowCorner(const QString& window) {
    return WindowGeometry(window).topLeft();
}

// How far the window manager's frame reaches beyond the window on each side; nothing until it
// has framed the window.
inline std::optional<QMargins> FrameExtents(const QString& window) {
    const QStringList extents =
        Run("xprop", {"-id", window, "_NET_FRAME_EXTENTS"}).section('=', 1).split(',');
    if (extents.size() != 4) {
        return std::nullopt;
    }
    // The property lists left, right, top, bottom.
    return QMargins(extents[0].toInt(), extents[2].toInt(), extents[1].toInt(), extents[3].toInt());
}

// The window with its frame, in the screen's pixels; empty until the window manager has framed
// it.
inline QRect Frame(const QString& window) {
    const std::optional<QMargins> extents = FrameExtents(window);
    return extents ? WindowGeometry(window).marginsAdded(*extents) : QRect();
}

// A rectangle in words, for a failure's message.
inline QString Describe(const QRect& rect) {
    return QString("%1,%2 %3 x %4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

inline void MoveTo(QPoint screen) {
    Run("xdotool", {"mousemove", QString::number(screen.x()), QString::number(screen.y())});
}

inline void ClickAt(QPoint screen) {
    Run("xdotool",
        {"mousemove", QString::number(screen.x()), QString::number(screen.y()), "click", "1"});
}

// Whether a window manager has taken the screen and told what it keeps of it. It has taken the
// screen once the root window names its check window in _NET_SUPPORTING_WM_CHECK and that window
// names itself there too: a window manager sets both once it holds the root's redirection, so that
// it frames every window mapped from then on; a window mapped before would be framed where it
// stands. It tells the screen's free area, for those that do, in _NET_WORKAREA, which it sets a
// little later: a window placed before would be fitted to the whole screen, then fitted again.
inline bool WindowManagerIsReady(xcb_connection_t* connection) {
    using Reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;
    const auto atom = [connection](const char* name) {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection,
                                  xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    const auto property = [connection](xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
        return Reply(
            xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, window, name, type, 0, 1024), nullptr),
            &std::free);
    };
    const xcb_atom_t checkAtom = atom("_NET_SUPPORTING_WM_CHECK");
    const auto checkOf = [&](xcb_window_t window) -> xcb_window_t {
        const Reply reply = property(window, checkAtom, XCB_ATOM_WINDOW);
        if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 ||
            xcb_get_property_value_length(reply.get()) != sizeof(xcb_window_t)) {
            return XCB_WINDOW_NONE;
        }
        return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    };
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_window_t check = checkOf(root);
    if (check == XCB_WINDOW_NONE || checkOf(check) != check) {
        return false;
    }
    const xcb_atom_t workArea = atom("_NET_WORKAREA");
    const Reply supported = property(root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
    const auto* atoms =
        supported ? static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()))
                  : nullptr;
    const int count =
        supported ? xcb_get_property_value_length(supported.get()) / int(sizeof(xcb_atom_t)) : 0;
    if (std::find(atoms, atoms + count, workArea) == atoms + count) {
        return true; // it tells no free area
    }
    const Reply area = property(root, workArea, XCB_ATOM_CARDINAL);
    return area && xcb_get_property_value_length(area.get()) > 0;
}

// Starts the display and sets DISPLAY and QT_QPA_PLATFORM for this process and its children;
// stops both when it goes. Started once the window manager has taken the screen and told its free
// area, which it has ten seconds to do; with no window manager named, none runs.
class Session {
  public:
    explicit Session(const std::vector<std::string>& windowManager = {"openbox"},
                     const std::string& screen = "1280x1024x24") {
        int ready[2];
        if (pipe(ready) != 0) {
            return;
        }
        fcntl(ready[0], F_SETFD, FD_CLOEXEC);
        // Xvfb writes the number of the display it took to that descriptor once it listens. It
        // stays as it is for the whole run: by default a server with no window manager resets
        // when its last client goes, and refuses connections while it does, as one made just
        // after the game's own check of the display.
        xvfb_ = support::Spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                                screen, "-nolisten", "tcp", "-noreset"});
        close(ready[1]);
        const std::string display = support::ReadLine(ready[0], 10000);
        close(ready[0]);
        if (display.empty() || !Alive(xvfb_)) {
            return;
        }
        const std::string name = ":" + display;
        setenv("DISPLAY", name.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (windowManager.empty()) {
            started_ = Alive(xvfb_);
            return;
        }
        manager_ = support::Spawn(windowManager);
        started_ = WindowManagerStarted();
    }
    ~Session() {
        for (pid_t pid : {manager_, xvfb_}) {
            support::End(pid);
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool Started() const { return started_; }
    pid_t ServerPid() const { return xvfb_; }

  private:
    static bool Alive(pid_t pid) { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }

    // Waits up to ten seconds for the window manager to take the screen and tell its free area,
    // while it runs.
    bool WindowManagerStarted() const {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        QElapsedTimer waited;
        waited.start();
        bool there = false;
        while (!xcb_connection_has_error(connection) && Alive(xvfb_) && Alive(manager_) &&
               !(there = WindowManagerIsReady(connection)) && waited.elapsed() < 10000) {
            usleep(10000);
        }
        xcb_disconnect(connection);
        return there;
    }

    pid_t xvfb_ = -1, manager_ = -1;
    bool started_ = false;
};

} // namespace x11

// The main of a suite that drives a real window: an Xvfb with openbox for the whole run, then the
// suite's test functions, as QTEST_MAIN runs them.
#define OPENBOX_TEST_MAIN(TestObject)                                                              \
    int main(int argc, char* argv[]) {                                                             \
        const x11::Session session;                                                                \
        if (!session.Started()) {                                                                  \
            std::fputs("Xvfb or openbox could not start\n", stderr);                               \
            return 1;                                                                              \
        }                                                                                          \
        QApplication application(argc, argv);                                                      \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
