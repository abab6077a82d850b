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

    int Column() const { return column_; }
    int Row() const { return row_; }
    bool Shown() const { return shown_; }
    void Show(bool shown) { shown_ = shown; }

    // One cell along an arrow key, round the edges; false for any other key.
    bool Move(int key);
    // The outline's square in the picture's pixels: the cell's disc box, inside its lines.
    QRect Rect(const BoardGeometry& geometry) const;
    // The outline, two lines' widths wide, on a painter that works in the picture's pixels.
    void Paint(QPainter& painter, const BoardGeometry& geometry) const;

  private:
    int column_ = 0, row_ = 0;
    bool shown_ = false;
};
