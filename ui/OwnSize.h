// The window's own size, which its layout gives as its minimum. On X11 the size is fixed. On
// Wayland a fixed size cannot be maximised: the compositor's maximised or full-screen size must be
// taken as it comes, even where it is smaller than the window's own, so there the window has no
// minimum, takes any size in those states and goes back to its own in every other, also when a
// zoom changes it.
#pragma once

class QWidget;

void KeepOwnSize(QWidget* window);
