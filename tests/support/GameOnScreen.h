// Where the running game's menu items and cells stand on the screen, learnt from an unshown
// twin of its window that the same code lays out, and clicks on them with the real pointer.
#pragma once

#include "BoardPixels.h"
#include "ClientArea.h"
#include "Unit1.h"
#include "X11Session.h"
#include "painter.h"

#include <QLayout>
#include <QMenuBar>

#include <optional>

class GameOnScreen {
  public:
    GameOnScreen() { twin_.layout()->activate(); }

    const TForm1& Twin() const { return twin_; }
    int MenuHeight() const { return twin_.Client->geometry().top(); }

    // Finds the game's window (menu bar and client area) on the screen; gives its corner.
    QPoint Locate(const QString& window) { return corner_ = x11::WindowCorner(window); }
    // The client area's corner on the screen, where the test has found it by what it shows.
    void PlaceClient(QPoint clientCorner) { corner_ = clientCorner - QPoint(0, MenuHeight()); }
    QPoint Corner() const { return corner_; }
    QPoint ClientCorner() const { return corner_ + QPoint(0, MenuHeight()); }

    // From now on the pointer waits at that client pixel after each click: where a compositor
    // draws it into the picture, it then covers no pixel that the test looks at.
    void ParkPointer(QPoint clientPixel) { park_ = clientPixel; }

    // A left click with the real pointer at a point of the screen.
    void Click(QPoint screen) const {
        x11::ClickAt(screen);
        if (park_) {
            x11::MoveTo(ClientCorner() + *park_);
        }
    }
    void ClickMenu(QAction* item) const {
        Click(corner_ + twin_.MainMenu1->actionGeometry(item).center());
    }
    void ClickCell(int c, int r) const { Click(ClientCorner() + CellCentre(c, r)); }

  private:
    TForm1 twin_;
    QPoint corner_;
    std::optional<QPoint> park_;
};
