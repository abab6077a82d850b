// Start-up and memory: launches that alternate between the three programs, each timed from the
// launch to the first picture in its window, its memory read once the first board has been drawn.
#include "Figures.h"
#include "GameOnScreen.h"
#include "GameWindow.h"
#include "Programs.h"
#include "Readings.h"
#include "ScreenWatch.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int Launches = 7;               // of each program, per font set and cache
constexpr int WarmingLaunches = 1;        // before them, that only fill a warm cache
constexpr int FirstPictureMs = 10000;     // at most, from the launch
constexpr int SettledMs = 500;            // from the first board to the memory reading
constexpr QPoint LeastWindowItem{20, 10}; // its one menu item, from the window's corner
constexpr double Unscaled = 1;            // the launches' windows, which are given no scale

// One figure of each launch: its start or its memory.
std::vector<double> Each(const std::vector<Launch>& launches, double Launch::*figure) {
    std::vector<double> values;
    values.reserve(launches.size());
    for (const Launch& launch : launches) {
        values.push_back(launch.*figure);
    }
    return values;
}

} // namespace

Launch LaunchOnce(const Stage& stage, const QString& program,
                  const QProcessEnvironment& environment, const std::function<void()>& firstBoard) {
    QProcess process;
    process.setProcessEnvironment(environment);
    stage.screen.Forget();
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    stage.screen.WaitForFirstPicture(FirstPictureMs);
    const double startMs = double(clock.nsecsElapsed()) / NsPerMs;
    firstBoard();
    QTest::qWait(SettledMs);
    const double resident = ResidentMiB(process.processId());
    End(process);
    return {startMs, resident};
}

StartFigure MeasureStart(const Stage& stage, FontSet& fonts, bool cold) {
    const auto windowBoard = [] {
        ClickAll({x11::WindowCorner(x11::FindWindow("Least")) + LeastWindowItem});
    };
    const auto programBoard = [] {};
    const auto gameBoard = [&stage] {
        GameWindow(stage.layout, Unscaled).Click(stage.layout.Twin().N4);
    };
    StartFigure figure;
    for (int i = -WarmingLaunches; i < stage.Rounds(Launches); ++i) {
        const Launch w = LaunchOnce(stage, stage.leastWindow, fonts.Environment(cold), windowBoard);
        const Launch p =
            LaunchOnce(stage, stage.leastProgram, fonts.Environment(cold), programBoard);
        const Launch g = LaunchOnce(stage, stage.game, fonts.Environment(cold), gameBoard);
        if (i >= 0) {
            figure.window.push_back(w);
            figure.program.push_back(p);
            figure.game.push_back(g);
        }
    }
    return figure;
}

void PrintStartHeading(const Stage& stage) {
    std::printf("Start-up, launch to the first picture (ms), and resident memory after the first\n"
                "board (MiB); medians of %d launches each, ratios round by round: median\n"
                "[middle half]. Targets: start-up 1.05 x the least program, memory 1.05 x the\n"
                "least window.\n\n",
                stage.Rounds(Launches));
    std::printf("%-28s %-5s %8s %8s %8s  %-18s %8s %8s  %-18s\n", "fonts", "cache", "window",
                "program", "game", "start ratio", "window", "game", "memory ratio");
}

void PrintStart(const QString& fonts, bool cold, const StartFigure& figure) {
    const std::vector<double> windowMs = Each(figure.window, &Launch::startMs);
    const std::vector<double> programMs = Each(figure.program, &Launch::startMs);
    const std::vector<double> gameMs = Each(figure.game, &Launch::startMs);
    const std::vector<double> windowMiB = Each(figure.window, &Launch::residentMiB);
    const std::vector<double> gameMiB = Each(figure.game, &Launch::residentMiB);
    std::printf("%-28s %-5s %8.1f %8.1f %8.1f  %-18s %8.1f %8.1f  %-18s\n", qPrintable(fonts),
                cold ? "cold" : "warm", MedianOf(windowMs), MedianOf(programMs), MedianOf(gameMs),
                qPrintable(Shown(SpreadOf(Ratios(gameMs, programMs)))), MedianOf(windowMiB),
                MedianOf(gameMiB), qPrintable(Shown(SpreadOf(Ratios(gameMiB, windowMiB)))));
}
