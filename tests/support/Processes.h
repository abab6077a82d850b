// The programs that the suites start beside the game: spawned or run to their end, read with a
// deadline, waited for and stopped.
#pragma once

#include <QImage>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace support {

// Starts command, searched for on PATH, with this process's environment; its pid, or -1.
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

// Ends what Spawn started, if it did, and waits for its end.
inline void End(pid_t pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

// Runs a command to its end and gives what it printed.
inline QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The first line written to fd within ms milliseconds, without its newline; empty if none came.
inline std::string ReadLine(int fd, int ms) {
    std::string line;
    pollfd wait{fd, POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, ms) > 0 && read(fd, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    return c == '\n' ? line : std::string();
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

// Waits until what look shows stays the same for ms milliseconds: whatever was under way, a
// tick or a repaint, has come.
inline bool WaitUntilStill(const std::function<QImage()>& look, int ms) {
    return WaitFor(
        [&] {
            const QImage before = look();
            QTest::qWait(ms);
            return look() == before;
        },
        ms);
}

// Ends a process that may still run, a stopped one too, and waits for its end.
inline void Stop(QProcess& process) {
    if (process.state() != QProcess::NotRunning) {
        kill(pid_t(process.processId()), SIGCONT); // a stopped one would not hear the kill
        process.kill();
        process.waitForFinished();
    }
}

// The sanitizer's leak check off, for the game on Wayland: Qt's Wayland plugins leave allocations
// at exit that LeakSanitizer cannot name once they are unloaded. The window test checks the
// game's own for leaks under X11.
inline void WithoutLeakCheck(QProcessEnvironment& environment) {
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
}

} // namespace support
