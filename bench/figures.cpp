// Whole-program figures under Xvfb with openbox, for the game against two floors: the least
// window with a menu bar, for memory, and the least program that does the game's per-tick job,
// for CPU and start-up. Start-up to a visible window and resident memory once shown are medians
// of launches that alternate between the three programs; CPU, the program's and the X server's
// together, is the median of rounds that alternate between the game with a glider running at
// two generations a second and the least program at its own two ticks a second.
#include "GameOnScreen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Launches = 21; // of each program
constexpr int Rounds = 5;    // of CPU measurements of each
constexpr int MeasureMs = 10000;

// Nanoseconds that all the threads of a process have run on a CPU, from the scheduler's count.
double CpuNs(qint64 pid) {
    double total = 0;
    const QDir tasks(QString("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + "/schedstat"));
        if (stat.open(QIODevice::ReadOnly)) {
            total += stat.readAll().split(' ').first().toDouble();
        }
    }
    return total;
}

double ResidentMiB(qint64 pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        }
    }
    return 0;
}

// Per cent of one core that each process used over ms milliseconds.
std::vector<double> CpuPercentOver(const std::vector<qint64>& pids, int ms) {
    std::vector<double> percent(pids.size());
    for (std::size_t k = 0; k < pids.size(); ++k) {
        percent[k] = CpuNs(pids[k]);
    }
    QTest::qWait(ms);
    for (std::size_t k = 0; k < pids.size(); ++k) {
        percent[k] = (CpuNs(pids[k]) - percent[k]) / (ms * 1e6) * 100;
    }
    return percent;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Launch {
    double startMs, residentMiB;
};

// Starts the program, waits for its window, reads its memory once it has settled, and ends it.
Launch LaunchOnce(const QString& program, const QString& title) {
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    x11::WaitFor([&title] { return !x11::FindWindow(title).isEmpty(); }, 2);
    const double startMs = double(clock.nsecsElapsed()) / 1e6;
    QTest::qWait(500);
    const double resident = ResidentMiB(process.processId());
    process.kill();
    process.waitForFinished();
    return {startMs, resident};
}

} // namespace

int main(int argc, char* argv[]) {
    const x11::Session session;
    if (!session.Started()) {
        std::fputs("Xvfb or openbox could not start\n", stderr);
        return 1;
    }
    InitializeUnit1();
    QApplication application(argc, argv);
    const QString here = QCoreApplication::applicationDirPath();
    const QString game = QStringLiteral(LIFE_BINARY);

    std::vector<double> windowStart, programStart, gameStart, windowMemory, gameMemory;
    for (int i = 0; i < Launches; ++i) {
        const Launch window = LaunchOnce(here + "/least_window", "Least");
        const Launch program = LaunchOnce(here + "/least_program", "Least program");
        const Launch ours = LaunchOnce(game, "Form1");
        windowStart.push_back(window.startMs);
        windowMemory.push_back(window.residentMiB);
        programStart.push_back(program.startMs);
        gameStart.push_back(ours.startMs);
        gameMemory.push_back(ours.residentMiB);
    }

    QProcess life;
    life.start(game, {});
    x11::WaitFor([] { return !x11::FindWindow("Form1").isEmpty(); });
    QTest::qWait(1000);
    const qint64 server = session.ServerPid();
    const std::vector<double> idle = CpuPercentOver({life.processId(), server}, MeasureMs);
    // A glider on an otherwise empty board, paused while the least program has its rounds.
    GameOnScreen screen;
    screen.Locate(x11::FindWindow("Form1"));
    screen.ClickMenu(screen.Twin().N4);
    for (auto [c, r] : {std::pair{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}) {
        QTest::qWait(2 * QApplication::doubleClickInterval()); // clicks, not double clicks
        screen.ClickCell(c, r);
    }
    screen.ClickMenu(screen.Twin().N1);
    std::vector<double> gameCpu, gameServer, programCpu, programServer;
    for (int round = 0; round < Rounds; ++round) {
        QTest::qWait(1500);
        const std::vector<double> ours = CpuPercentOver({life.processId(), server}, MeasureMs);
        gameCpu.push_back(ours[0] + ours[1]);
        gameServer.push_back(ours[1]);
        screen.ClickMenu(screen.Twin().N2);

        QProcess least;
        least.start(here + "/least_program", {});
        x11::WaitFor([] { return !x11::FindWindow("Least program").isEmpty(); });
        QTest::qWait(1500);
        const std::vector<double> floor = CpuPercentOver({least.processId(), server}, MeasureMs);
        programCpu.push_back(floor[0] + floor[1]);
        programServer.push_back(floor[1]);
        least.kill();
        least.waitForFinished();
        screen.ClickMenu(screen.Twin().N3);
    }
    screen.ClickMenu(screen.Twin().N6);
    life.waitForFinished();

    std::printf("%-40s %9s %9s %9s %7s %7s\n", "", "window", "program", "game", "ratio", "target");
    std::printf("%-40s %9.1f %9.1f %9.1f %7.2f %7s\n", "start-up to visible, median ms",
                Median(windowStart), Median(programStart), Median(gameStart),
                Median(gameStart) / Median(programStart), "1.05");
    std::printf("%-40s %9.1f %9s %9.1f %7.2f %7s\n", "resident memory, median MiB",
                Median(windowMemory), "", Median(gameMemory),
                Median(gameMemory) / Median(windowMemory), "1.10");
    std::printf("%-40s %9s %9s %9.3f %7s %7s\n", "CPU idle, game, % of a core", "", "", idle[0], "",
                "0.05");
    std::printf("%-40s %9s %9s %9.3f %7s %7s\n", "CPU idle, X server", "", "", idle[1], "", "");
    std::printf("%-40s %9s %9.3f %9.3f %7.2f %7s\n", "CPU ticking, with the X server, median", "",
                Median(programCpu), Median(gameCpu), Median(gameCpu) / Median(programCpu), "0.85");
    std::printf("%-40s %9s %9.3f %9.3f %7s %7s\n", "  of it the X server's", "",
                Median(programServer), Median(gameServer), "", "");
    return 0;
}
