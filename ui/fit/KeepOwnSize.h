// The window's own size, which its layout gives. On X11, Wayland and Windows the window can be
// maximised: the window manager's or compositor's maximised or full-screen size is taken as it
// comes, and in every other state the window goes back to its own size, after a drag on its
// frame, a size forced on it or a zoom too. On X11 that size is the window's minimum, and the
// state and the size are asked of the X server: a window manager may tell of the size before the
// state, drop the window's requests while it holds the frame, or end a state in a way that Qt
// misses. A drag on the frame is left alone while it lasts, and where the window manager can be
// told that the frame is not for resizing without losing its maximise, it is told. On Wayland the
// window has no minimum, since a maximised or full-screen size may be smaller than its own, and a
// tile that a tiling compositor gives is taken as it comes too. On Windows it has the thin frame
// that no drag resizes, with a maximise button; its own size is its minimum, and the state is
// asked of Windows. Elsewhere the size is fixed.
#pragma once

#include <QRgb>

class QWidget;

// Beyond is what the window shows past its own size, in the window system's part too.
void KeepOwnSize(QWidget* window, QRgb beyond);
