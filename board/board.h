// The life board: 32 x 25 cells on a torus, and the generation step.
#pragma once

#include <cstdint>

constexpr int BoardCols = 32;
constexpr int BoardRows = 25;

// One cell: Dead or Live, nothing else is ever stored.
using Cell = std::uint8_t;
constexpr Cell Dead = 0;
constexpr Cell Live = 1;

// Indexed [column][row]; cell (c, r) is element c * BoardRows + r taken flat.
extern Cell Board[BoardCols][BoardRows];
// Snapshot of Board during a step; all dead between steps.
extern Cell BoardCopy[BoardCols][BoardRows];

// Receives each cell's new state during a step: a plain function, so that it cannot dangle.
using CellSink = void (*)(int c, int r, Cell state);

void ClearBoard();
bool IsAlive(int c, int r);
Cell ToggleCell(int c, int r);
int CountNeighbours(int c, int r);
void StepCell(int c, int r, CellSink sink);
void StepBoard(CellSink sink);
