// What a Wayland compositor says of an output in the output's own events (wl_output), asked of
// it directly over a connection of our own: Qt 6.4 takes a screen's size from xdg_output alone,
// which mutter 43 gives in the output's pixels where it should give it in the windows' units.
#pragma once

#include <QSize>

#include <optional>

class QScreen;

struct WaylandOutput {
    QSize mode; // the current mode, in the output's pixels, turned as the output is
    int scale;  // the output's pixels to a unit of the windows' surfaces
    // The output that screen shows, found by its place and its make and model; none off Wayland.
    static std::optional<WaylandOutput> Of(const QScreen& screen);
};
