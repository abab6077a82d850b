#include "WindowsWindow.h"

#include "Desktop.h"

#include <windows.h>

namespace {

// A window's id is its handle on Windows' own platform only: on another, such as offscreen, the
// id is a count that Windows would take for some other window's handle.
bool HasHandle(const QWindow& window) {
    return Desktop::Current() == Desktop::WindowSystem::Windows && window.handle() != nullptr;
}

HWND Handle(const QWindow& window) {
    return reinterpret_cast<HWND>(window.winId()); // NOLINT(performance-no-int-to-ptr)
}

} // namespace

std::optional<WindowsWindow> WindowsWindow::Of(const QWindow& window) {
    if (!HasHandle(window)) {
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
    HWND hwnd = Handle(window); // made now if it was not yet
    if (!HasHandle(window)) {
        return;
    }
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if ((style & WS_MAXIMIZEBOX) != 0) {
        return;
    }
    SetWindowLongPtrW(hwnd, GWL_STYLE, style | WS_MAXIMIZEBOX);
    // Windows keeps the frame that it drew until told that it changed.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
