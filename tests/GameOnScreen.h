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

class GameOnScreen {
  public:
    GameOnScreen() { twin_.layout()->activate(); }

    const TForm1& Twin() const { return twin_; }
    int MenuHeight() const { return twin_.Client->geometry().top(); }

    // Finds the game's window (menu bar and client area) on the screen; gives its corner.
    QPoint Locate(const QString& window) { return corner_ = x11::WindowCorner(window); }
    QPoint Corner() const { return corner_; }
    QPoint ClientCorner() const { return corner_ + QPoint(0, MenuHeight()); }

    void ClickMenu(QAction* item) const {
        x11::ClickAt(corner_ + twin_.MainMenu1->actionGeometry(item).center());
    }
    void ClickCell(int c, int r) const { x11::ClickAt(ClientCorner() + CellCentre(c, r)); }

  private:
    TForm1 twin_;
    QPoint corner_;
};
