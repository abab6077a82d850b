// The keyboard's cell cursor: the cell it stands on, whether it shows, and its outline, drawn
// over the window's picture and never into it. It wraps around the edges as the board does.
#pragma once

#include "BoardGeometry.h"

#include <QRect>
#include <QRgb>

class QPainter;

class BoardCursor {
  public:
    // Magenta, the one hue far from white and from every live-cell colour.
    static constexpr QRgb Color = qRgb(255, 0, 255);
    static constexpr int PageRows = 5; // a Page Up or Page Down

    int Column() const { return column_; }
    int Row() const { return row_; }
    bool Shown() const { return shown_; }
    void Show(bool shown) { shown_ = shown; }

    // To another cell by a key: an arrow one cell, round the edges; Home and End to the row's
    // first and last cell, with Ctrl to the board's first and last; Page Up and Page Down five
    // rows, round the edges too. False, and no move, for any other key or modifier.
    bool Move(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The outline's square in the picture's pixels: the cell's disc box, inside its lines.
    QRect Rect(const BoardGeometry& geometry) const;
    // The outline, two lines' widths wide, on a painter that works in the picture's pixels.
    void Paint(QPainter& painter, const BoardGeometry& geometry) const;

  private:
    int column_ = 0, row_ = 0;
    bool shown_ = false;
};
