// The process's steps that differ between windowing systems, run from main: whether a display
// answers before Qt looks for one, how the picture reaches an X server, and how the process ends.
#pragma once

#include <string>

namespace Desktop {

// Before the application exists: the one line to print when none of the displays that Qt is
// going to try answers, else an empty string. A platform other than X11 or Wayland, named on
// purpose, is never second-guessed.
std::string MissingDisplay();

// Before the application exists: sets QT_XCB_NO_MITSHM, so that on X11 the picture goes to the
// server as plain images, unless the user has chosen with a value of their own. A tick repaints a
// few small rectangles; through shared memory, a paint over what the last flush still shares waits
// for a round trip to the server first, and that wait costs the game and the server more than the
// images' bytes.
void SetImagePathVariable();

// After the event loop: ends the process with code where tearing the application down could
// hang, and returns elsewhere. Qt 6.4's Wayland plugin can deadlock closing its connection (the
// display waits for its event thread, which waits in libwayland for a read that never comes):
// the window is gone and the process runs on. The game has nothing to save, so on Wayland it
// ends here.
void EndWhereTeardownHangs(int code);

} // namespace Desktop
