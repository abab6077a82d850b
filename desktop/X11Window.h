// What the X server and the window manager say of a window, asked of them directly, and what the
// window tells them beyond what Qt does: Qt takes a size it asked for as the window's before the
// window manager agrees, keeps a maximised state that a window manager ends by deleting the
// state's property, as fluxbox does, and says of every window that it can be resized.
#pragma once

#include <QRgb>
#include <QSize>
#include <QString>
#include <QWindow>

#include <optional>

struct X11Window {
    QSize size;    // in the screen's pixels
    bool enlarged; // maximised in either direction, or full screen
    bool held;     // a pointer button is down: a window manager may be dragging the frame
    static std::optional<X11Window> Of(const QWindow& window); // none off X11

    // Tells the window manager, in the Motif hint's functions, whether the user may resize the
    // window by its frame; the rest of the hint stays as Qt wrote it.
    static void SayResizable(const QWindow& window, bool resizable);
    // The window manager's name, as it gives it (_NET_SUPPORTING_WM_CHECK); empty where none
    // runs or it gives none.
    static QString WindowManager();
    // Asks for a size in the screen's pixels and nothing else: the frame stays where it is,
    // whatever Qt takes the window's place to be.
    static void Resize(const QWindow& window, QSize pixels);
    // What the X server shows where the window has not painted yet, as in a part just uncovered
    // or just grown.
    static void SetBackground(const QWindow& window, QRgb colour);
};
