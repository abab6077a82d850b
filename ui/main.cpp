// The game's entry: the unit's start values, the application, its one window, the event loop.
#include "Unit1.h"

#include <QApplication>

#include <cstdio>
#include <xcb/xcb.h>

namespace {

// Qt aborts with advice to reinstall when it finds no display. When Qt is going to look for an
// X server, look first, and say plainly what is missing.
bool DisplayMissing() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb")) {
        return false; // another platform, chosen on purpose
    }
    if (platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return false; // with no platform named, Qt may reach a Wayland compositor on its own
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    return failed;
}

} // namespace

int main(int argc, char* argv[]) {
    if (DisplayMissing()) {
        const QByteArray display = qgetenv("DISPLAY");
        std::fprintf(stderr,
                     "life: no display could be opened: %s; set DISPLAY or WAYLAND_DISPLAY "
                     "to a running display server\n",
                     display.isEmpty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set"
                                       : qPrintable("no X server answers at DISPLAY=" + display));
        return 1;
    }
    InitializeUnit1();
    QApplication application(argc, argv);
    TForm1 form1;
    form1.show();
    return QApplication::exec();
}
