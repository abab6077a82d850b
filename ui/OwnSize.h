// The window's own size, which its layout gives as its minimum. On X11 and Wayland the window
// can be maximised: the window manager's or compositor's maximised or full-screen size is taken
// as it comes, and in every other state the window goes back to its own size, after a drag on its
// frame or a size forced on it too. On X11 the state and the size are asked of the X server: a
// window manager may tell of the size before the state, drop the window's requests while it
// holds the frame, or end a state in a way that Qt misses. Elsewhere the size is fixed.
#pragma once

class QWidget;

void KeepOwnSize(QWidget* window);
