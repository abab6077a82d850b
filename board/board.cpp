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

int CountNeighbours(int c, int r) {
    const int right = c + 1 > BoardCols - 1 ? 0 : c + 1;
    const int down = r + 1 > BoardRows - 1 ? 0 : r + 1;
    const int left = c - 1 < 0 ? BoardCols - 1 : c - 1;
    const int up = r - 1 < 0 ? BoardRows - 1 : r - 1;
    const auto live = [](int nc, int nr) { return BoardCopy[nc][nr] == Live ? 1 : 0; };
    return live(right, r) + live(right, down) + live(right, up) + live(c, down) + live(c, up) +
           live(left, down) + live(left, r) + live(left, up);
}

void StepCell(int c, int r, CellSink sink) {
    const int n = CountNeighbours(c, r);
    if (Board[c][r] == Live && (n > 3 || n < 2)) {
        Board[c][r] = Dead;
    }
    if (Board[c][r] == Dead && n == 3) {
        Board[c][r] = Live;
    }
    sink(c, r, Board[c][r] == Live ? Live : Dead);
}

void StepBoard(CellSink sink) {
    ForEachCell([](int c, int r) { BoardCopy[c][r] = Board[c][r]; });
    ForEachCell([sink](int c, int r) { StepCell(c, r, sink); });
    ClearCopy();
}
