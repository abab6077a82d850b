#include "painter.h"

#include <bit>
#include <utility>

int ColorIndex = LastColor;

namespace {

// The surface that the innermost living SurfaceBinding bound.
BoardSurface* Surface = nullptr;

// What a cell in that state shows: the live colour, or the field's white.
QRgb FillFor(Cell state) {
    return state == Live ? CellPalette[ColorIndex - FirstColor] : White;
}

// A disc drawn in the fill it shows already would come out the same: only a new fill changes the
// picture.
void DrawDisc(int c, int r, QRgb fill) {
    if (Surface == nullptr) {
        return;
    }
    QRgb& shown = Surface->Shown[c][r];
    if (shown != fill) {
        shown = fill;
        Surface->ChangeDisc(c, r);
    }
}

// The cost of a rectangle more, against that of more pixels in the ones there are: putting an
// image on the X server costs it about 1.7 µs a request and 168 µs a megabyte, and the game paints
// every pixel it sends besides. Measured whole, game and X server together on the busy boards, runs
// joined across up to 10 KB cost as much as they saved, sending half as many bytes again as one
// rectangle a disc (1.5 MB a tick on 48 blinkers at 2); joined across up to 4 KB they send what one
// a disc sends, in half as many requests on a random board.
constexpr std::int64_t RectangleBytes = 4000;
constexpr std::int64_t BytesPerPixel = 4;

std::int64_t Cost(const QRect& rect) {
    return RectangleBytes + BytesPerPixel * rect.width() * rect.height();
}

// The cells whose disc boxes, or the lines on their left and top, may reach into [from, to)
// along one axis.
std::pair<int, int> CellsOver(int from, int to, const BoardGeometry& g, int cells) {
    const int first = std::max(0, (from - g.Origin) / g.Pitch - 1);
    const int last = std::min(cells - 1, (to - g.Origin) / g.Pitch + 1);
    return {first, last};
}

// Lines wider than a pixel are drawn as that many lines side by side, towards the cells below
// and right of them; the frame's outline grows inwards. The last column's right edge and the last
// row's bottom edge are the outline's own. Black lines on a white field; of the grid's, only the
// lines of the columns and rows given, those that may cross the area repainted: a tick repaints a
// few small boxes, and every line drawn is a call per box.
void DrawField(BoardCanvas& canvas, const BoardGeometry& g, std::pair<int, int> columns,
               std::pair<int, int> rows) {
    const int left = g.Origin, top = g.Origin, right = g.FieldRight(), bottom = g.FieldBottom();
    canvas.Pen.Color = Black;
    canvas.Brush.Color = White;
    canvas.Rectangle(left, top, right, bottom);
    for (int k = 1; k < g.Line; ++k) {
        canvas.MoveTo(left, bottom - 1 - k);
        canvas.LineTo(right, bottom - 1 - k);
        canvas.MoveTo(right - 1 - k, top);
        canvas.LineTo(right - 1 - k, bottom);
    }
    for (int c = columns.first; c <= columns.second; ++c) {
        for (int k = 0; k < g.Line; ++k) {
            canvas.MoveTo(left + g.Pitch * c + k, top);
            canvas.LineTo(left + g.Pitch * c + k, bottom);
        }
    }
    for (int r = rows.first; r <= rows.second; ++r) {
        for (int k = 0; k < g.Line; ++k) {
            canvas.MoveTo(left, top + g.Pitch * r + k);
            canvas.LineTo(right, top + g.Pitch * r + k);
        }
    }
}

} // namespace

BoardSurface::BoardSurface(BoardGeometry geometry) : Geometry(geometry) {
    for (auto& column : Shown) {
        column.fill(NotDrawn);
    }
}

QRegion BoardSurface::TakeChanged() {
    const BoardGeometry& g = Geometry;
    if (std::exchange(fieldChanged_, false)) {
        changed_.fill(0);
        return g.Field();
    }
    // At most every other disc of each row is a run of its own: room fixed, nothing allocated
    // until the region is made.
    std::array<QRect, BoardRows*(BoardCols + 1) / 2> runs;
    std::size_t count = 0;
    std::int64_t cost = 0;
    QRect bounds;
    for (int r = 0; r < BoardRows; ++r) {
        std::uint32_t bits = std::exchange(changed_[std::size_t(r)], 0);
        const std::size_t rowStart = count;
        while (bits != 0) {
            const int c = std::countr_zero(bits);
            const int length = std::countr_one(bits >> unsigned(c));
            bits &= length == 32 ? 0U : ~(((1U << unsigned(length)) - 1) << unsigned(c));
            const QRect first = g.DiscBox(c, r), last = g.DiscBox(c + length - 1, r);
            QRect run(first.topLeft(), last.bottomRight());
            bounds |= run; // a joined run is the two it joins and what lies between, in one band
            if (count > rowStart) {
                QRect& before = runs[count - 1];
                const QRect joined(before.topLeft(), run.bottomRight());
                if (Cost(joined) < Cost(before) + Cost(run)) {
                    cost -= Cost(before);
                    before = joined;
                    cost += Cost(before);
                    continue;
                }
            }
            runs[count++] = run;
            cost += Cost(run);
        }
    }
    if (count == 0) {
        return {};
    }
    if (Cost(bounds) <= cost) {
        return bounds;
    }
    QRegion region;
    region.setRects(runs.data(), int(count)); // one band a row, left to right: y-x banded already
    return region;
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
    Surface->Field = true;
    for (auto& column : Surface->Shown) {
        column.fill(White); // the field: every disc's ellipse is white, as a dead disc's is
    }
    Surface->ChangeField();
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

void DrawCell(int c, int r, Cell state) {
    DrawDisc(c, r, FillFor(state));
}

// A disc is an ellipse in a white pen around its fill. On the field its box lies in the white,
// clear of the lines, so it is drawn as one copy of the box; a dead disc there is the field's
// white and needs no drawing. Before the field it is the ellipse alone.
void PaintSurface(const BoardSurface& surface, BoardCanvas& canvas, const QRect& area) {
    const BoardGeometry& g = surface.Geometry;
    const auto columns = CellsOver(area.left(), area.left() + area.width(), g, BoardCols);
    const auto rows = CellsOver(area.top(), area.top() + area.height(), g, BoardRows);
    if (surface.Field && area.intersects(g.Field())) {
        DrawField(canvas, g, columns, rows);
    }
    const auto [c1, c2] = columns;
    const auto [r1, r2] = rows;
    canvas.Pen.Color = White;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            const QRgb fill = surface.Shown[c][r];
            if (fill == BoardSurface::NotDrawn || (surface.Field && fill == White)) {
                continue;
            }
            const QRect box = g.DiscBox(c, r);
            if (!box.intersects(area)) {
                continue;
            }
            canvas.Brush.Color = fill;
            if (surface.Field) {
                canvas.EllipseInBox(box.left(), box.top(), box.right() + 1, box.bottom() + 1,
                                    White);
            } else {
                canvas.Ellipse(box.left(), box.top(), box.right() + 1, box.bottom() + 1);
            }
        }
    }
}
