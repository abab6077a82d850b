// The board's pixels at a scale: the origin 15, the pitch 20, the line width 1 and the disc 18
// of the unscaled board, each times the scale and rounded once. So every grid line is as wide as
// every other, one pitch separates them all, and every disc has the same shape.
#pragma once

#include "board.h"

#include <QRect>

struct BoardGeometry {
    int Origin; // the field's top left corner, on both axes
    int Pitch;  // from one grid line to the next
    int Line;   // the width of a grid line and of the frame's outline
    int Disc;   // a disc's diameter

    static BoardGeometry At(double scale);

    int FieldRight() const { return Origin + BoardCols * Pitch; } // exclusive
    int FieldBottom() const { return Origin + BoardRows * Pitch; }
    QRect Field() const { return {Origin, Origin, BoardCols * Pitch, BoardRows * Pitch}; }
    // The box of cell (c, r)'s disc: just inside the cell's grid lines on the top and left.
    QRect DiscBox(int c, int r) const {
        return {Origin + Pitch * c + Line, Origin + Pitch * r + Line, Disc, Disc};
    }
    // The cell at pixel (x, y), measured from the field's corner: the corner itself and
    // anything beyond the field are no cell. False then.
    bool CellAt(int x, int y, int& c, int& r) const;

    friend bool operator==(const BoardGeometry&, const BoardGeometry&) = default;
};

// The board of one pixel per unit, as the window shows it at a scale of 1.
constexpr BoardGeometry UnitGeometry{15, 20, 1, 18};
