// Memory on Wayland: the game once shown on weston's headless backend, against once shown on X11.
#include "Figures.h"
#include "Programs.h"
#include "Readings.h"

#include <QTest>

#include <cstdio>

namespace {

constexpr int Launches = 7;   // of the game on each
constexpr int ShownMs = 2000; // from the launch on weston to a window shown, with room to spare

} // namespace

std::optional<WaylandFigure> MeasureWayland(const Stage& stage) {
    const int launches = stage.Rounds(Launches);
    WaylandFigure figure;
    figure.onX11.reserve(launches);
    for (int i = 0; i < launches; ++i) {
        figure.onX11.push_back(
            LaunchOnce(stage, stage.game, QProcessEnvironment::systemEnvironment(), [] {
            }).residentMiB);
    }
    const Weston weston;
    if (!weston.Started()) {
        return std::nullopt;
    }
    for (int i = 0; i < launches; ++i) {
        QProcess life;
        life.setProcessEnvironment(weston.ClientEnvironment());
        life.start(stage.game, {});
        QTest::qWait(ShownMs);
        figure.onWeston.push_back(ResidentMiB(life.processId()));
        End(life);
    }
    return figure;
}

void PrintWayland(const WaylandFigure& figure) {
    std::printf("\nResident memory once shown (MiB), medians of %d launches: game on weston\n"
                "%.1f, on X11 %.1f: %.2f x (target 1.10)\n",
                int(figure.onWeston.size()), MedianOf(figure.onWeston), MedianOf(figure.onX11),
                MedianOf(figure.onWeston) / MedianOf(figure.onX11));
}
