// What the two floors that tick have in common: the board named on the command line put on the
// game's board, a main window with the game's seven menu items, and the game's ticks.
#pragma once

#include "FigureBoards.h"
#include "Unit1.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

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

// Shows the window and calls step with each new generation at the game's running interval, the
// random board's until its last generation, as the game plays them.
template <typename Step> int RunFloor(QMainWindow& window, FigureBoard board, Step step) {
    int generation = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        step(++generation);
        if (board == FigureBoard::Random && generation == RandomGenerations) {
            timer.stop();
        }
    });
    timer.start(TForm1::RunningInterval);
    window.show();
    return QApplication::exec();
}
