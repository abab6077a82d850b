// What the X server and the window manager say of a window, asked of them directly: Qt takes a
// size it asked for as the window's before the window manager agrees, and keeps a maximised
// state that a window manager ends by deleting the state's property, as fluxbox does.
#pragma once

#include <QSize>
#include <QWindow>

#include <optional>

struct X11Window {
    QSize size;    // in the screen's pixels
    bool enlarged; // maximised in either direction, or full screen
    static std::optional<X11Window> Of(const QWindow& window); // none off X11
};
