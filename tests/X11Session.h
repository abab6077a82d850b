// A display of our own for programs that need a real one: Xvfb on the first free number from
// 90, with openbox managing its windows; and small helpers to drive it.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <functional>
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

inline QPoint WindowCorner(const QString& window) {
    const QString info = Run("xwininfo", {"-id", window});
    const auto number = [&info](const QString& label) {
        return QRegularExpression(label + ":\\s+(-?\\d+)").match(info).captured(1).toInt();
    };
    return QPoint(number("Absolute upper-left X"), number("Absolute upper-left Y"));
}

inline void ClickAt(QPoint screen) {
    Run("xdotool",
        {"mousemove", QString::number(screen.x()), QString::number(screen.y()), "click", "1"});
}

// Starts the display and sets DISPLAY and QT_QPA_PLATFORM for this process and its children;
// stops both when it goes.
class Session {
  public:
    Session() {
        int display = 90;
        while (QFile::exists(QString("/tmp/.X%1-lock").arg(display))) {
            ++display;
        }
        const std::string name = QString(":%1").arg(display).toStdString();
        xvfb_ = Spawn({"Xvfb", name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        setenv("DISPLAY", name.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        for (int i = 0; i < 100 && !QFile::exists(QString("/tmp/.X11-unix/X%1").arg(display));
             ++i) {
            usleep(50000);
        }
        openbox_ = Spawn({"openbox"});
        usleep(500000); // openbox takes over the screen before windows appear
    }
    ~Session() {
        for (pid_t pid : {openbox_, xvfb_}) {
            if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool Started() const { return xvfb_ > 0 && openbox_ > 0; }

  private:
    pid_t xvfb_ = -1, openbox_ = -1;
};

} // namespace x11
