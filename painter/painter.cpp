#include "painter.h"

#include <utility>

int ColorIndex = LastColor;

namespace {

// The surface that the innermost living SurfaceBinding bound.
BoardSurface* Surface = nullptr;

// The disc lies one pixel inside its cell's square, clear of the grid lines.
void DrawDisc(int c, int r, QRgb fill) {
    if (Surface == nullptr) {
        return;
    }
    BoardCanvas& canvas = Surface->Canvas;
    canvas.Brush.Color = fill;
    canvas.Pen.Color = White;
    QRgb& shown = Surface->Shown[c][r];
    if (shown == fill) {
        return; // drawn again, it would come out the same
    }
    shown = fill;
    const int x = BoardOrigin + CellSize * c, y = BoardOrigin + CellSize * r;
    canvas.Ellipse(x + 1, y + 1, x + CellSize - 1, y + CellSize - 1);
}

} // namespace

BoardSurface::BoardSurface(QImage* picture) : Canvas(picture) {
    for (auto& column : Shown) {
        column.fill(NotDrawn);
    }
}

SurfaceBinding::SurfaceBinding(BoardSurface& surface)
    : previous_(std::exchange(Surface, &surface)) {}

SurfaceBinding::~SurfaceBinding() {
    Surface = previous_;
}

void DrawBoardFrame() {
    if (Surface == nullptr) {
        return;
    }
    BoardCanvas& canvas = Surface->Canvas;
    canvas.Brush.Color = Black;
    canvas.Pen.Color = Black;
    canvas.Brush.Color = White;
    canvas.Rectangle(BoardOrigin, BoardOrigin, FieldRight, FieldBottom);
    // The last column's right edge and the last row's bottom edge are the outline's own.
    for (int c = 0; c < BoardCols; ++c) {
        canvas.MoveTo(BoardOrigin + CellSize * c, BoardOrigin);
        canvas.LineTo(BoardOrigin + CellSize * c, FieldBottom);
    }
    for (int r = 0; r < BoardRows; ++r) {
        canvas.MoveTo(BoardOrigin, BoardOrigin + CellSize * r);
        canvas.LineTo(FieldRight, BoardOrigin + CellSize * r);
    }
    for (auto& column : Surface->Shown) {
        column.fill(White); // the field: every disc's ellipse is white, as a dead disc's is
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

// DrawLiveCell or DrawDeadCell, in one call: it runs for all 800 cells of every tick.
void DrawCell(int c, int r, Cell state) {
    DrawDisc(c, r, state == Live ? CellPalette[ColorIndex - FirstColor] : White);
}
