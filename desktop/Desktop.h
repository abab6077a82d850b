// What differs between windowing systems: which one the game runs on, Qt's own scale there, and
// the process's steps that main runs around the application (which display Qt is to use, what is
// said when a Wayland connection breaks, and how the process ends). CMake builds unix/ where X11
// and Wayland are the windowing systems, windows/ on Windows, and other/'s stand-ins for what a
// system does not have; no other folder asks which one it is built for.
#pragma once

#include <string>

class QWindow;

namespace Desktop {

enum class WindowSystem { X11, Wayland, Windows, Other };

// The one the application runs on; asked once it exists.
WindowSystem Current();

// Qt's own scale, from a window's logical pixels to the window system's; the window system's own
// scale, as Wayland has, is not in it.
double QtScale(const QWindow& window);

// Before the application exists: picks the display that Qt is to use, and gives the one line to
// print when none answers, else an empty string. A compositor must answer a round trip within a
// deadline, not only accept the connection. Where the first that Qt would try does not answer
// and a later one does, Qt is sent to that one (QT_QPA_PLATFORM), so that it neither warns on
// the way nor waits for ever; Wayland's default socket counts even where Qt would not look for
// it. A platform other than X11 or Wayland, named on purpose, is never second-guessed. On
// Windows and macOS a desktop is always there: empty.
std::string ChooseDisplay();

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
