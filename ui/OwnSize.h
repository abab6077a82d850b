// The window's own size, which its layout gives as its minimum. On X11 the size is fixed. On
// Wayland a fixed size cannot be maximised: the compositor's maximised size must be taken as it
// comes, so there the window takes any size in a maximised or full-screen state and goes back to
// its own in every other.
#pragma once

class QWidget;

void KeepOwnSize(QWidget* window);
