// Whole-program figures under Xvfb with openbox, for the game against the least window with a
// menu bar: start-up to a visible window and resident memory once shown (medians of launches
// that alternate between the two programs), and the CPU that the game and the X server use
// while idle and while a glider runs at two generations a second.
#include "GameOnScreen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Launches = 11; // of each program
constexpr int MeasureMs = 20000;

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
    const QString least = QCoreApplication::applicationDirPath() + "/least_window";
    const QString game = QStringLiteral(LIFE_BINARY);

    std::vector<double> leastStart, gameStart, leastMemory, gameMemory;
    for (int i = 0; i < Launches; ++i) {
        const Launch floor = LaunchOnce(least, "Least");
        const Launch ours = LaunchOnce(game, "Form1");
        leastStart.push_back(floor.startMs);
        leastMemory.push_back(floor.residentMiB);
        gameStart.push_back(ours.startMs);
        gameMemory.push_back(ours.residentMiB);
    }

    QProcess life;
    life.start(game, {});
    x11::WaitFor([] { return !x11::FindWindow("Form1").isEmpty(); });
    QTest::qWait(1000);
    const std::vector<qint64> pids{life.processId(), session.ServerPid()};
    const std::vector<double> idle = CpuPercentOver(pids, MeasureMs);
    // A glider on an otherwise empty board, running.
    GameOnScreen screen;
    screen.Locate(x11::FindWindow("Form1"));
    screen.ClickMenu(screen.Twin().N4);
    for (auto [c, r] : {std::pair{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}) {
        QTest::qWait(2 * QApplication::doubleClickInterval()); // clicks, not double clicks
        screen.ClickCell(c, r);
    }
    screen.ClickMenu(screen.Twin().N1);
    QTest::qWait(2000);
    const std::vector<double> running = CpuPercentOver(pids, MeasureMs);
    screen.ClickMenu(screen.Twin().N6);
    life.waitForFinished();

    const double start = Median(gameStart) / Median(leastStart);
    const double memory = Median(gameMemory) / Median(leastMemory);
    std::printf("%-34s %10s %10s %8s %8s\n", "", "least", "game", "ratio", "target");
    std::printf("%-34s %10.1f %10.1f %8.2f %8s\n", "start-up to visible, median ms",
                Median(leastStart), Median(gameStart), start, "1.10");
    std::printf("%-34s %10.1f %10.1f %8.2f %8s\n", "resident memory, median MiB",
                Median(leastMemory), Median(gameMemory), memory, "1.10");
    std::printf("%-34s %10s %10.3f %8s %8s\n", "CPU idle, game, % of a core", "", idle[0], "",
                "0.05");
    std::printf("%-34s %10s %10.3f %8s %8s\n", "CPU idle, X server", "", idle[1], "", "");
    std::printf("%-34s %10s %10.3f %8s %8s\n", "CPU glider, game", "", running[0], "", "");
    std::printf("%-34s %10s %10.3f %8s %8s\n", "CPU glider, X server", "", running[1], "", "");
    std::printf("%-34s %10s %10.3f %8s %8s\n", "CPU glider, game and X server", "",
                running[0] + running[1], "", "0.10");
    return 0;
}
