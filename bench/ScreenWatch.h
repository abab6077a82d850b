// The screen as the X server has it: the next window to be framed, and when its first picture is
// there. Watched over the figures' own connection, so that no helper program is started and
// competes with the launch for the CPU.
#pragma once

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <xcb/xcb.h>

class ScreenWatch {
  public:
    ScreenWatch();
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    // What the screen reported of earlier windows is of no more interest.
    void Forget();
    // Waits up to ms for the next top-level window to map, then for the first picture in it: its
    // middle pixel, wherever the window manager or the program moves it, no longer the black of
    // the bare screen. Gives false if neither came.
    bool WaitForFirstPicture(int ms);

  private:
    QRect Geometry(xcb_window_t window);
    std::uint32_t PixelAt(QPoint at);

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
};
