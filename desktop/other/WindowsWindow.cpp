#include "WindowsWindow.h"

std::optional<WindowsWindow> WindowsWindow::Of(const QWindow& /*window*/) {
    return std::nullopt; // not on Windows
}

void WindowsWindow::AllowMaximise(QWindow& /*window*/) {}
