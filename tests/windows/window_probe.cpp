// A small Win32 program that the Wine test runs beside the Windows game, in the same Wine desktop:
// it reads the game's window as Windows has it and sends it what a tool or the system would.
//   window_probe DESKTOP window            prints the window's state, one "name=value" a line
//   window_probe DESKTOP syscommand NAME   maximize, restore or minimize, as WM_SYSCOMMAND
//   window_probe DESKTOP show NAME         maximize, restore or normal, as ShowWindow
//   window_probe DESKTOP size WIDTH HEIGHT SetWindowPos to that size, in the screen's pixels
//   window_probe DESKTOP close             WM_CLOSE, as the window's close button sends it
// Exits with 1 where the desktop or the window is not there, or not shown yet.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Print(const char* name, const RECT& rect) {
    std::printf("%s=%ld %ld %ld %ld\n", name, rect.left, rect.top, rect.right, rect.bottom);
}

LRESULT HitTest(HWND window, int x, int y) {
    return SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y));
}

// The middle of the run of points on the caption's middle line that hit test as code; none
// where there is none.
void PrintPoint(const char* name, HWND window, const RECT& frame, int y, LRESULT code) {
    int first = -1, last = -1;
    for (int x = frame.left; x < frame.right; ++x) {
        if (HitTest(window, x, y) == code) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    if (first >= 0) {
        std::printf("%s=%d %d\n", name, (first + last) / 2, y);
    }
}

void PrintWindow(HWND window) {
    std::printf("style=%lx\n", static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_STYLE)));
    std::printf("zoomed=%d\niconic=%d\n", IsZoomed(window) != 0, IsIconic(window) != 0);
    RECT frame{};
    GetWindowRect(window, &frame);
    Print("frame", frame);
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    Print("client", client);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    Print("normal", placement.rcNormalPosition);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    Print("work", monitor.rcWork);
    std::printf("dpi=%u\n", GetDpiForWindow(window));
    // Where a click finds the icon (the system menu), the caption and the maximise button, and
    // what the frame's edges and corners, a pixel inside the window's rectangle, answer.
    const int middle = frame.top + (client.top - frame.top) / 2;
    if (IsIconic(window) == 0) {
        PrintPoint("menu", window, frame, middle, HTSYSMENU);
        PrintPoint("caption", window, frame, middle, HTCAPTION);
        PrintPoint("maximize", window, frame, middle, HTMAXBUTTON);
    }
    const int xs[] = {frame.left, (frame.left + frame.right) / 2, frame.right - 1};
    const int ys[] = {frame.top, (frame.top + frame.bottom) / 2, frame.bottom - 1};
    std::printf("edges=");
    for (int y : ys) {
        for (int x : xs) {
            if (x != xs[1] || y != ys[1]) {
                std::printf("%ld ", static_cast<long>(HitTest(window, x, y)));
            }
        }
    }
    std::printf("\n");
}

int Command(const std::string& kind, const std::string& name) {
    if (kind == "syscommand") {
        return name == "maximize" ? SC_MAXIMIZE : name == "restore" ? SC_RESTORE : SC_MINIMIZE;
    }
    return name == "maximize" ? SW_MAXIMIZE : name == "restore" ? SW_RESTORE : SW_SHOWNORMAL;
}

} // namespace

int main(int argc, char* argv[]) {
    // The screen's own pixels, as the game, aware of every monitor's scale, has them.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    if (argc < 3) {
        return 1;
    }
    HDESK desktop = OpenDesktopA(argv[1], 0, FALSE, GENERIC_ALL);
    if (desktop == nullptr || SetThreadDesktop(desktop) == 0) {
        return 1;
    }
    HWND window = FindWindowW(nullptr, L"Form1");
    if (window == nullptr || IsWindowVisible(window) == 0) {
        return 1;
    }
    const std::string kind = argv[2];
    if (kind == "window") {
        PrintWindow(window);
    } else if (kind == "syscommand" && argc == 4) {
        PostMessageW(window, WM_SYSCOMMAND, Command(kind, argv[3]), 0);
    } else if (kind == "show" && argc == 4) {
        ShowWindowAsync(window, Command(kind, argv[3]));
    } else if (kind == "size" && argc == 5) {
        SetWindowPos(window, nullptr, 0, 0, std::atoi(argv[3]), std::atoi(argv[4]),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (kind == "close") {
        PostMessageW(window, WM_CLOSE, 0, 0);
    } else {
        return 1;
    }
    std::fflush(stdout);
    return 0;
}
