#include "painter.h"

int ColorIndex = LastColor;

namespace {

BoardCanvas* Canvas = nullptr;

// The disc lies one pixel inside its cell's square, clear of the grid lines.
void DrawDisc(int c, int r, QRgb fill) {
    if (Canvas == nullptr) {
        return;
    }
    Canvas->Brush.Color = fill;
    Canvas->Pen.Color = White;
    const int x = BoardOrigin + CellSize * c, y = BoardOrigin + CellSize * r;
    Canvas->Ellipse(x + 1, y + 1, x + CellSize - 1, y + CellSize - 1);
}

} // namespace

void BindCanvas(BoardCanvas* canvas) {
    Canvas = canvas;
}

void DrawBoardFrame() {
    if (Canvas == nullptr) {
        return;
    }
    Canvas->Brush.Color = Black;
    Canvas->Pen.Color = Black;
    Canvas->Brush.Color = White;
    Canvas->Rectangle(BoardOrigin, BoardOrigin, FieldRight, FieldBottom);
    // The last column's right edge and the last row's bottom edge are the outline's own.
    for (int c = 0; c < BoardCols; ++c) {
        Canvas->MoveTo(BoardOrigin + CellSize * c, BoardOrigin);
        Canvas->LineTo(BoardOrigin + CellSize * c, FieldBottom);
    }
    for (int r = 0; r < BoardRows; ++r) {
        Canvas->MoveTo(BoardOrigin, BoardOrigin + CellSize * r);
        Canvas->LineTo(FieldRight, BoardOrigin + CellSize * r);
    }
}

void DrawLiveCell(int c, int r) {
    DrawDisc(c, r, CellPalette[ColorIndex - FirstColor]);
}

void DrawDeadCell(int c, int r) {
    DrawDisc(c, r, White);
}

void RecolorLiveCells() {
    for (int c = 0; c < BoardCols; ++c) {
        for (int r = 0; r < BoardRows; ++r) {
            if (IsAlive(c, r)) {
                DrawLiveCell(c, r);
            }
        }
    }
}

void DrawCell(int c, int r, Cell state) {
    if (state == Live) {
        DrawLiveCell(c, r);
    } else {
        DrawDeadCell(c, r);
    }
}
