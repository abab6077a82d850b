#include "painter.h"

#include <utility>

int ColorIndex = LastColor;

namespace {

// The surface that the innermost living SurfaceBinding bound.
BoardSurface* Surface = nullptr;

// What a cell in that state shows: the live colour, or the field's white.
QRgb FillFor(Cell state) {
    return state == Live ? CellPalette[ColorIndex - FirstColor] : White;
}

// The disc lies just inside its cell's square, clear of the grid lines.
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
    const QRect box = Surface->Geometry.DiscBox(c, r);
    if (shown == BoardSurface::NotDrawn) { // no field under it: the ellipse alone
        canvas.Ellipse(box.left(), box.top(), box.right() + 1, box.bottom() + 1);
        return;
    }
    // The box lies in the white field, clear of the lines: one copy.
    canvas.EllipseInBox(box.left(), box.top(), box.right() + 1, box.bottom() + 1, White);
    shown = fill;
}

} // namespace

BoardSurface::BoardSurface(QImage* picture, BoardGeometry geometry)
    : Canvas(picture), Geometry(geometry) {
    for (auto& column : Shown) {
        column.fill(NotDrawn);
    }
    for (auto& column : Queued) {
        column.fill(NotDrawn);
    }
}

SurfaceBinding::SurfaceBinding(BoardSurface& surface)
    : previous_(std::exchange(Surface, &surface)) {}

SurfaceBinding::~SurfaceBinding() {
    Surface = previous_;
}

// Lines wider than a pixel are drawn as that many lines side by side, towards the cells below
// and right of them; the frame's outline grows inwards.
void DrawBoardFrame() {
    if (Surface == nullptr) {
        return;
    }
    BoardCanvas& canvas = Surface->Canvas;
    const BoardGeometry& g = Surface->Geometry;
    const int left = g.Origin, top = g.Origin, right = g.FieldRight(), bottom = g.FieldBottom();
    // Black lines on a white field: the pen ends black and the brush white.
    canvas.Pen.Color = Black;
    canvas.Brush.Color = White;
    canvas.Rectangle(left, top, right, bottom);
    for (int k = 1; k < g.Line; ++k) {
        canvas.MoveTo(left, bottom - 1 - k);
        canvas.LineTo(right, bottom - 1 - k);
        canvas.MoveTo(right - 1 - k, top);
        canvas.LineTo(right - 1 - k, bottom);
    }
    // The last column's right edge and the last row's bottom edge are the outline's own.
    for (int c = 0; c < BoardCols; ++c) {
        for (int k = 0; k < g.Line; ++k) {
            canvas.MoveTo(left + g.Pitch * c + k, top);
            canvas.LineTo(left + g.Pitch * c + k, bottom);
        }
    }
    for (int r = 0; r < BoardRows; ++r) {
        for (int k = 0; k < g.Line; ++k) {
            canvas.MoveTo(left, top + g.Pitch * r + k);
            canvas.LineTo(right, top + g.Pitch * r + k);
        }
    }
    for (auto& column : Surface->Shown) {
        column.fill(White); // the field: every disc's ellipse is white, as a dead disc's is
    }
}

void DrawLiveCell(int c, int r) {
    DrawDisc(c, r, FillFor(Live));
}

void DrawDeadCell(int c, int r) {
    DrawDisc(c, r, FillFor(Dead));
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

void QueueCell(int c, int r, Cell state) {
    if (Surface != nullptr) {
        Surface->Queued[c][r] = FillFor(state);
    }
}

void DrawQueuedCells() {
    if (Surface == nullptr) {
        return;
    }
    for (int r = 0; r < BoardRows; ++r) {
        for (int c = 0; c < BoardCols; ++c) {
            QRgb& queued = Surface->Queued[c][r];
            if (queued != BoardSurface::NotDrawn) {
                DrawDisc(c, r, queued);
                queued = BoardSurface::NotDrawn;
            }
        }
    }
}
