#include "WindowsWindow.h"

#include <windows.h>

namespace {

// A window's id, on Windows, is its handle.
HWND Handle(const QWindow& window) {
    return reinterpret_cast<HWND>(window.winId()); // NOLINT(performance-no-int-to-ptr)
}

} // namespace

std::optional<WindowsWindow> WindowsWindow::Of(const QWindow& window) {
    if (window.handle() == nullptr) {
        return std::nullopt;
    }
    HWND hwnd = Handle(window);
    RECT rect{};
    if (GetWindowRect(hwnd, &rect) == 0) {
        return std::nullopt;
    }
    return WindowsWindow{
        QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)),
        IsZoomed(hwnd) != 0, IsIconic(hwnd) != 0};
}

void WindowsWindow::AllowMaximise(QWindow& window) {
    HWND hwnd = Handle(window);
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if ((style & WS_MAXIMIZEBOX) != 0) {
        return;
    }
    SetWindowLongPtrW(hwnd, GWL_STYLE, style | WS_MAXIMIZEBOX);
    // Windows keeps the frame that it drew until told that it changed.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
