#include "X11Window.h"

std::optional<X11Window> X11Window::Of(const QWindow& /*window*/) {
    return std::nullopt; // no X server here
}
