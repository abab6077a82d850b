// The running game's window as the figures drive it, with the real pointer: where its menu items
// and cells stand on the screen at a scale, learnt from the unshown twin of GameOnScreen.
#pragma once

#include "FigureBoards.h"

#include <QPoint>

#include <vector>

class GameOnScreen;
class QAction;

// Left clicks at each point of the screen in turn, from one helper run.
void ClickAll(const std::vector<QPoint>& points);

class GameWindow {
  public:
    // Waits for the window and moves it to the screen's corner, where the least program beside
    // it leaves it room.
    GameWindow(const GameOnScreen& layout, double scale);

    QPoint Item(QAction* item) const;
    void Click(QAction* item) const;
    // A fresh board with the board's cells live, the game not yet started.
    void Prepare(FigureBoard board) const;

  private:
    QPoint At(QPoint logical) const;

    const GameOnScreen& layout_;
    double scale_;
    QPoint corner_;
};
