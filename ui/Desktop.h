// The process's steps that differ between windowing systems, run from main: whether a display
// answers before Qt looks for one, what is said when the Wayland connection breaks, and how the
// process ends. What is X11's or Wayland's is built
// on the desktops that have them (LIFE_UNIX_DESKTOP) and nowhere else.
#pragma once

#include <string>

namespace Desktop {

// Before the application exists: the one line to print when none of the displays that Qt is
// going to try answers, else an empty string. A compositor must answer a round trip within a
// deadline, not only accept the connection. Where the first that Qt would try does not answer
// and a later one does, Qt is sent to that one (QT_QPA_PLATFORM), so that it neither warns on
// the way nor waits for ever; Wayland's default socket counts even where Qt would not look for
// it. A platform other than X11 or Wayland, named on purpose, is never second-guessed. On
// Windows and macOS a desktop is always there: empty.
std::string MissingDisplay();

// Before the application exists: Qt's Wayland plugin says that the connection broke on the
// thread that notices it and then ends the process with 1, and its event thread and the main
// thread can both notice: the line is said once, whole, before that end. Elsewhere nothing to do.
void SayConnectionBrokeOnce();

// After the event loop: ends the process with code where tearing the application down could
// hang, and returns elsewhere. Qt 6.4's Wayland plugin can deadlock closing its connection (the
// display waits for its event thread, which waits in libwayland for a read that never comes):
// the window is gone and the process runs on. The game has nothing to save, so on Wayland it
// ends here.
void EndWhereTeardownHangs(int code);

} // namespace Desktop
