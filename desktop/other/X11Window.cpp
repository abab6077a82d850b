#include "X11Window.h"

// No X server here: nothing to ask and nothing to tell.
std::optional<X11Window> X11Window::Of(const QWindow& /*window*/) {
    return std::nullopt;
}
void X11Window::SayResizable(const QWindow& /*window*/, bool /*resizable*/) {}
QString X11Window::WindowManager() {
    return {};
}
void X11Window::Resize(const QWindow& /*window*/, QSize /*pixels*/) {}
void X11Window::SetBackground(const QWindow& /*window*/, QRgb /*colour*/) {}
