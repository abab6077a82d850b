// Where the windowing system is neither X11 nor Wayland, a desktop is always there and Qt's own
// handling of it needs no help.
#include "Desktop.h"

namespace Desktop {

std::string ChooseDisplay() {
    return {};
}

void SayConnectionBrokeOnce() {}

} // namespace Desktop
