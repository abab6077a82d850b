// What Windows says of a top-level window, asked of it directly, and the frame that the game's
// window has there. Qt 6.4 tells of a maximised window's new size before its state, and leaves
// out of a frame the borders that it takes Windows 10 to draw invisibly; GetWindowRect, by which
// Windows places a window and tools read its place, has them.
#pragma once

#include <QRect>
#include <QWindow>

#include <optional>

struct WindowsWindow {
    QRect frame; // GetWindowRect's, in the screen's pixels
    bool maximised;
    bool minimised;
    static std::optional<WindowsWindow> Of(const QWindow& window); // none off Windows

    // Gives window the frame that Windows gives a window of a fixed size that can be maximised:
    // the thin one of Qt::MSWindowsFixedSizeDialogHint, which no drag resizes, with the maximise
    // button that Qt leaves out of it. Makes the native window if there is none yet. Nothing off
    // Windows.
    static void AllowMaximise(QWindow& window);
};
