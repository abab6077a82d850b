// A display of our own for programs that need a real one: Xvfb on a display number it finds
// free itself, with openbox managing its windows; and small helpers to drive it.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace x11 {

inline pid_t Spawn(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// Runs a command to its end and gives what it printed.
inline QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Waits up to ten seconds for condition, letting events run.
inline bool WaitFor(const std::function<bool()>& condition, int stepMs = 50) {
    for (int waited = 0; waited < 10000; waited += stepMs) {
        if (condition()) {
            return true;
        }
        QTest::qWait(stepMs);
    }
    return condition();
}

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

inline void MoveTo(QPoint screen) {
    Run("xdotool", {"mousemove", QString::number(screen.x()), QString::number(screen.y())});
}

inline void ClickAt(QPoint screen) {
    Run("xdotool",
        {"mousemove", QString::number(screen.x()), QString::number(screen.y()), "click", "1"});
}

// Starts the display and sets DISPLAY and QT_QPA_PLATFORM for this process and its children;
// stops both when it goes. With no window manager named, none runs.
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
        xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screen,
                       "-nolisten", "tcp", "-noreset"});
        close(ready[1]);
        const std::string display = ReadLine(ready[0], 10000);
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
        manager_ = Spawn(windowManager);
        usleep(500000); // the window manager takes over the screen before windows appear
        started_ = Alive(xvfb_) && Alive(manager_);
    }
    ~Session() {
        for (pid_t pid : {manager_, xvfb_}) {
            if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool Started() const { return started_; }
    pid_t ServerPid() const { return xvfb_; }

  private:
    static bool Alive(pid_t pid) { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }

    // The first line written to fd within ms milliseconds, without its newline.
    static std::string ReadLine(int fd, int ms) {
        std::string line;
        pollfd wait{fd, POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, ms) > 0 && read(fd, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        return c == '\n' ? line : std::string();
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
