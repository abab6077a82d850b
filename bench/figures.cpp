// Whole-program figures under Xvfb with openbox, for the game against the least window with a
// menu bar: start-up to a visible window, resident memory once shown, and CPU time while idle
// and, for the game, while a game runs at two generations a second.
#include "GameOnScreen.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Launches = 5;
constexpr int MeasureMs = 10000;

struct Figures {
    double startMs = 0, residentMiB = 0, idlePercent = 0, runningPercent = 0;
};

// Nanoseconds the process has run on a CPU, from the scheduler's own count.
double CpuNs(qint64 pid) {
    QFile stat(QString("/proc/%1/schedstat").arg(pid));
    return stat.open(QIODevice::ReadOnly) ? stat.readAll().split(' ').first().toDouble() : 0;
}

double ResidentMiB(qint64 pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        }
    }
    return 0;
}

double CpuPercentOver(qint64 pid, int ms) {
    const double before = CpuNs(pid);
    QTest::qWait(ms);
    return (CpuNs(pid) - before) / (ms * 1e6) * 100;
}

// Launches the program several times; the last one stays running for the other figures.
Figures Measure(const QString& program, const QString& title, QProcess& last) {
    Figures figures;
    std::vector<double> starts;
    for (int i = 0; i < Launches; ++i) {
        QProcess process;
        QProcess& running = i + 1 == Launches ? last : process;
        QElapsedTimer clock;
        clock.start();
        running.start(program, {});
        x11::WaitFor([&title] { return !x11::FindWindow(title).isEmpty(); }, 5);
        starts.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (&running == &process) {
            process.kill();
            process.waitForFinished();
        }
    }
    std::sort(starts.begin(), starts.end());
    figures.startMs = starts[starts.size() / 2];
    QTest::qWait(1000);
    figures.residentMiB = ResidentMiB(last.processId());
    figures.idlePercent = CpuPercentOver(last.processId(), MeasureMs);
    return figures;
}

} // namespace

int main(int argc, char* argv[]) {
    const x11::Session session;
    if (!session.Started()) {
        qFatal("Xvfb or openbox could not start");
    }
    InitializeUnit1();
    QApplication application(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();

    QProcess least;
    const Figures floor = Measure(dir + "/least_window", "Least", least);
    least.kill();
    least.waitForFinished();

    QProcess life;
    Figures game = Measure(QStringLiteral(LIFE_BINARY), "Form1", life);
    // A game: the board prepared, a glider and a blinker clicked alive, started.
    GameOnScreen screen;
    screen.Locate(x11::FindWindow("Form1"));
    screen.ClickMenu(screen.Twin().N4);
    for (auto [c, r] :
         {std::pair{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {10, 10}, {11, 10}, {12, 10}}) {
        QTest::qWait(2 * QApplication::doubleClickInterval()); // clicks, not double clicks
        screen.ClickCell(c, r);
    }
    screen.ClickMenu(screen.Twin().N1);
    QTest::qWait(2000);
    game.runningPercent = CpuPercentOver(life.processId(), MeasureMs);
    screen.ClickMenu(screen.Twin().N6);
    life.waitForFinished();

    std::printf("%-26s %12s %12s %8s %8s\n", "", "least window", "game", "ratio", "target");
    std::printf("%-26s %12.1f %12.1f %8.2f %8s\n", "start-up to visible, ms", floor.startMs,
                game.startMs, game.startMs / floor.startMs, "1.10");
    std::printf("%-26s %12.1f %12.1f %8.2f %8s\n", "resident memory, MiB", floor.residentMiB,
                game.residentMiB, game.residentMiB / floor.residentMiB, "1.10");
    std::printf("%-26s %12.3f %12.3f %8s %8s\n", "CPU idle, % of a core", floor.idlePercent,
                game.idlePercent, "", "0.05");
    std::printf("%-26s %12s %12.3f %8s %8s\n", "CPU running, % of a core", "", game.runningPercent,
                "", "0.3");
    return 0;
}
