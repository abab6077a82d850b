// What the two floors that tick have in common: the board named on the command line put on the
// game's board, and a main window with the game's seven menu items.
#pragma once

#include "FigureBoards.h"

#include <QMainWindow>
#include <QMenuBar>

// The board that the first argument names (the glider by default), its cells made live.
inline FigureBoard StartFloorBoard(int argc, char* argv[]) {
    const FigureBoard board =
        FigureBoardNamed(argc > 1 ? argv[1] : "glider").value_or(FigureBoard::Glider);
    for (auto [c, r] : StartCells(board)) {
        Board[c][r] = Live;
    }
    return board;
}

inline void AddFloorMenu(QMainWindow& window) {
    for (const char* item : {"Начать игру", "Пауза", "Продолжить жизнь", "Задать точки", "Сбросить",
                             "Изменить цвет", "Выход"}) {
        window.menuBar()->addAction(item);
    }
}
