// Drawing of the board: the white field with its frame and grid, and one disc per cell, coloured
// when live and white when dead. Draws on the surface bound with a SurfaceBinding; nothing when
// none is.
#pragma once

#include "BoardCanvas.h"
#include "BoardGeometry.h"
#include "board.h"

#include <QRegion>
#include <QRgb>

#include <array>
#include <cstddef>
#include <cstdint>

// Window pixels at a scale of 1: cell (c, r) is the square from (15 + 20c, 15 + 20r) to
// (35 + 20c, 35 + 20r). At other scales, the surface's BoardGeometry.
constexpr int BoardOrigin = UnitGeometry.Origin;
constexpr int CellSize = UnitGeometry.Pitch;
constexpr int FieldRight = BoardOrigin + BoardCols * CellSize;  // 655, exclusive
constexpr int FieldBottom = BoardOrigin + BoardRows * CellSize; // 515, exclusive

constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Black = qRgb(0, 0, 0);

// The live-cell colours in the order of the colour menu; ColorIndex counts from 1 as it does.
constexpr std::array<QRgb, 5> CellPalette{
    qRgb(255, 0, 0),   // 1, red
    qRgb(0, 0, 255),   // 2, blue
    qRgb(255, 255, 0), // 3, yellow
    qRgb(0, 128, 0),   // 4, green
    qRgb(0, 0, 0),     // 5, black
};
constexpr int FirstColor = 1;
constexpr int LastColor = 5;

// The number of the live-cell colour, FirstColor..LastColor.
extern int ColorIndex;

// What the painter draws: the picture of the board at a geometry, kept as what each of its parts
// shows rather than as pixels. The window's own pixels are the one copy of the picture, painted
// from this by PaintSurface wherever the window system asks. A disc covers its whole ellipse
// whatever was there, and only the field drawn by DrawBoardFrame covers a disc, whole; so the
// field and the fill of each disc drawn last are all the picture there is.
class BoardSurface {
  public:
    explicit BoardSurface(BoardGeometry geometry = UnitGeometry);

    BoardGeometry Geometry;
    bool Field = false; // DrawBoardFrame has drawn the field
    // Per cell, the fill its disc shows: on the field, whose white the rest of the disc's box
    // shows; before the field, on whatever was there. NotDrawn where no disc was drawn.
    std::array<std::array<QRgb, BoardRows>, BoardCols> Shown;
    static constexpr QRgb NotDrawn = qRgba(0, 0, 0, 0); // no colour the painter uses

    // What changed since the last call, to repaint: empty when nothing did. A new field is its
    // own rectangle; discs go as a banded region, each row of discs in runs, neighbouring runs
    // merged where the pixels that join them cost the window system less to send than another
    // rectangle; or as their bounding rectangle, where that costs less still.
    QRegion TakeChanged();

    // The painter's own record of a change: a disc, or the whole field.
    void ChangeDisc(int c, int r) { changed_[std::size_t(r)] |= 1U << unsigned(c); }
    void ChangeField() { fieldChanged_ = true; }

  private:
    std::array<std::uint32_t, BoardRows> changed_{}; // per row, a bit per column
    static_assert(BoardCols <= 32);
    bool fieldChanged_ = false;
};

// The painter draws on surface while the binding lives. Bindings nest: each restores the one
// before it, so they live on the stack, as long as the drawing they are made for.
class SurfaceBinding {
  public:
    explicit SurfaceBinding(BoardSurface& surface);
    ~SurfaceBinding();
    SurfaceBinding(const SurfaceBinding&) = delete;
    SurfaceBinding& operator=(const SurfaceBinding&) = delete;
    static void* operator new(std::size_t) = delete; // on the stack only

  private:
    BoardSurface* previous_;
};

void DrawBoardFrame();
void DrawLiveCell(int c, int r);
void DrawDeadCell(int c, int r);
// Repaints every live cell in the current colour; dead cells are left as they are.
void RecolorLiveCells();
// DrawLiveCell for a live cell, DrawDeadCell for a dead one: the generation step's sink, and a
// click's.
void DrawCell(int c, int r, Cell state);

// Paints what surface shows within area, in the surface's pixels, onto canvas, whose target is
// area and whose pixels there show the window's background where the field is not, or everywhere
// before the field is drawn: the field with its frame and lines, and the discs, each drawn by the
// canvas's rules as the painter's operations draw them.
void PaintSurface(const BoardSurface& surface, BoardCanvas& canvas, const QRect& area);
