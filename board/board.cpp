#include "board.h"

Cell Board[BoardCols][BoardRows];
Cell BoardCopy[BoardCols][BoardRows];

namespace {

template <typename Visit> void ForEachCell(Visit visit) {
    for (int c = 0; c < BoardCols; ++c) {
        for (int r = 0; r < BoardRows; ++r) {
            visit(c, r);
        }
    }
}

void ClearCopy() {
    ForEachCell([](int c, int r) { BoardCopy[c][r] = Dead; });
}

} // namespace

void ClearBoard() {
    ForEachCell([](int c, int r) { Board[c][r] = Dead; });
    ClearCopy();
}

bool IsAlive(int c, int r) {
    return Board[c][r] == Live;
}

Cell ToggleCell(int c, int r) {
    Board[c][r] = Board[c][r] != Dead ? Dead : Live;
    return Board[c][r];
}

// Cells hold 0 or 1 only, so the sum of the eight is the number of live ones.
int CountNeighbours(int c, int r) {
    const int right = c + 1 > BoardCols - 1 ? 0 : c + 1;
    const int down = r + 1 > BoardRows - 1 ? 0 : r + 1;
    const int left = c - 1 < 0 ? BoardCols - 1 : c - 1;
    const int up = r - 1 < 0 ? BoardRows - 1 : r - 1;
    const Cell *const toRight = BoardCopy[right], *const here = BoardCopy[c],
                      *const toLeft = BoardCopy[left];
    return toRight[r] + toRight[down] + toRight[up] + here[down] + here[up] + toLeft[down] +
           toLeft[r] + toLeft[up];
}

// A live cell with two or three live neighbours stays live, a dead one with three is born, and
// every other cell is dead.
void StepCell(int c, int r, CellSink sink) {
    const int n = CountNeighbours(c, r);
    Cell& cell = Board[c][r];
    cell = n == 3 || (n == 2 && cell == Live) ? Live : Dead;
    sink(c, r, cell);
}

void StepBoard(CellSink sink) {
    ForEachCell([](int c, int r) { BoardCopy[c][r] = Board[c][r]; });
    ForEachCell([sink](int c, int r) { StepCell(c, r, sink); });
    ClearCopy();
}
