// What differs between windowing systems, kept in one place: whether a display answers before Qt
// looks for one, how the picture reaches an X server, and how the window keeps its own size.
#pragma once

#include <string>

class QWidget;

namespace Desktop {

// Before the application exists: the one line to print when none of the displays that Qt is
// going to try answers, else an empty string. A platform other than X11 or Wayland, named on
// purpose, is never second-guessed.
std::string MissingDisplay();

// Before the application exists: on X11, the picture goes to the server as plain images unless
// the user has chosen with QT_XCB_NO_MITSHM. A tick repaints a few small rectangles; through
// shared memory, a paint over what the last flush still shares waits for a round trip to the
// server first, and that wait costs the game and the server more than the images' bytes.
void ChooseImagePath();

// Keeps window at its own size, which its layout gives as its minimum. On X11 the size is
// fixed. On Wayland a fixed size cannot be maximised: the compositor's maximised size must be
// taken as it comes, so there the window takes any size in a maximised or full-screen state
// and goes back to its own in every other.
void KeepOwnSize(QWidget* window);

// After the event loop: ends the process with code where tearing the application down could
// hang, and returns elsewhere. Qt 6.4's Wayland plugin can deadlock closing its connection (the
// display waits for its event thread, which waits in libwayland for a read that never comes):
// the window is gone and the process runs on. The game has nothing to save, so on Wayland it
// ends here.
void EndWhereTeardownHangs(int code);

} // namespace Desktop
