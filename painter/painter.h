// Drawing of the board: the white field with its frame and grid, and one disc per cell, coloured
// when live and white when dead. Draws on the surface bound with a SurfaceBinding; nothing when
// none is.
#pragma once

#include "BoardCanvas.h"
#include "BoardGeometry.h"
#include "board.h"

#include <QRgb>

#include <array>
#include <cstddef>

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

// What the painter draws on: a canvas over a picture, the board's geometry in its pixels, and
// the colour each cell's disc shows there, so that a disc drawn in the colour it already shows
// costs no pixel work and no repaint. A disc covers its whole ellipse whatever was there, and only
// the field drawn by DrawBoardFrame covers a disc, whole; so the picture comes out as if every disc
// were drawn. Nothing but the painter may draw on it.
struct BoardSurface {
    explicit BoardSurface(QImage* picture, BoardGeometry geometry = UnitGeometry);

    BoardCanvas Canvas;
    BoardGeometry Geometry;
    // Per cell, the fill its disc shows on the field that DrawBoardFrame drew, whose white the
    // rest of the disc's box shows; NotDrawn before the field is there.
    std::array<std::array<QRgb, BoardRows>, BoardCols> Shown;
    // Per cell, the fill that QueueCell asked for and DrawQueuedCells has not drawn, or NotDrawn.
    std::array<std::array<QRgb, BoardRows>, BoardCols> Queued;
    static constexpr QRgb NotDrawn = qRgba(0, 0, 0, 0); // no colour the painter uses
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
// The generation step's sink, drawing nothing yet: DrawQueuedCells then draws what it was given
// row by row, as the picture lies in memory, so that a board of changed discs stores along the
// picture's lines instead of down its columns. The picture and the region to repaint come out as
// if each report were drawn at once, DrawLiveCell for a live one and DrawDeadCell for a dead one.
void QueueCell(int c, int r, Cell state);
void DrawQueuedCells();
