// Whole-program figures under Xvfb with openbox, for the game against three floors: the least
// window with a menu bar, for memory; the least program that does the game's per-tick job, for
// CPU and start-up; and the direct program that does that job straight into a backing store of
// its own, for CPU. Figures.h lists the experiments.
//
// Run: life_figures [game], by default the game built beside it. LIFE_FIGURES_FONTS names a
// folder of further fonts for a second font set; bench/figures sets it. LIFE_FIGURES_QUICK, set
// to anything, takes one round of each figure where it would take several: a check that each runs.
#include "Figures.h"
#include "GameOnScreen.h"
#include "Programs.h"
#include "ScreenWatch.h"

#include <QApplication>

#include <cstdio>
#include <deque>

namespace {

constexpr const char* ScreenSize = "2880x2400x24"; // room for both windows at scale 2

} // namespace

int main(int argc, char* argv[]) {
    const x11::Session session({"openbox"}, ScreenSize);
    if (!session.Started()) {
        std::fputs("Xvfb or openbox could not start\n", stderr);
        return 1;
    }
    InitializeUnit1();
    QApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString here = QCoreApplication::applicationDirPath();
    const GameOnScreen layout;
    ScreenWatch screen;
    const Stage stage{argc > 1 ? QString(argv[1]) : QStringLiteral(LIFE_BINARY),
                      here + "/least_window",
                      here + "/least_program",
                      here + "/direct_program",
                      session.ServerPid(),
                      layout,
                      screen,
                      qEnvironmentVariableIsSet("LIFE_FIGURES_QUICK")};
    if (stage.quick) {
        std::printf("A quick run, one round of each figure: a check, not figures to go by.\n\n");
    }

    // LIFE_FIGURES_ONLY=ticks or start: that experiment alone, when working on it.
    const QString only = qEnvironmentVariable("LIFE_FIGURES_ONLY");
    if (only == QLatin1String("ticks")) {
        PrintTicks(MeasureTicks(stage));
        return 0;
    }
    std::deque<FontSet> fontSets;
    fontSets.emplace_back("the machine's", QString());
    if (const QString extra = qEnvironmentVariable("LIFE_FIGURES_FONTS"); !extra.isEmpty()) {
        fontSets.emplace_back("with Debian's desktop fonts", extra);
    }
    PrintStartHeading(stage);
    for (FontSet& fonts : fontSets) {
        const QString label = fonts.Label();
        for (const bool cold : {false, true}) {
            PrintStart(label, cold, MeasureStart(stage, fonts, cold));
        }
    }

    if (only == QLatin1String("start")) {
        return 0;
    }
    if (const std::optional<WaylandFigure> wayland = MeasureWayland(stage)) {
        PrintWayland(*wayland);
    }

    PrintTicks(MeasureTicks(stage));
    return 0;
}
