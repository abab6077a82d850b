/*
 * Keeps a cell cursor on the board: arrow keys step it with wrap-around, Rect gives the pixels it
 * covers, and Paint fills a frame just inside them.
 */
#include "BoardCursor.h"

#include "painter.h"

#include <QPainter>

bool BoardCursor::Move(int key) {
    switch (key) {
    case Qt::Key_Left:
        // BoardCols is added first so that the left side of % is never negative: column 0 goes to
        // BoardCols - 1.
        column_ = (column_ + BoardCols - 1) % BoardCols;
        return true;
    case Qt::Key_Right:
        column_ = (column_ + 1) % BoardCols;
        return true;
    case Qt::Key_Up:
        row_ = (row_ + BoardRows - 1) % BoardRows;
        return true;
    case Qt::Key_Down:
        row_ = (row_ + 1) % BoardRows;
        return true;
    default:
        return false;
    }
}

QRect BoardCursor::Rect() const {
    return {BoardOrigin + CellSize * column_ + 1, BoardOrigin + CellSize * row_ + 1, CellSize - 2,
            CellSize - 2};
}

void BoardCursor::Paint(QPainter& painter) const {
    const QRect box = Rect();
    const QColor color(Color);
    painter.fillRect(box.x(), box.y(), box.width(), Width, color);
    // bottom() is the last row inside the box, hence the + 1.
    painter.fillRect(box.x(), box.bottom() - Width + 1, box.width(), Width, color);
    painter.fillRect(box.x(), box.y(), Width, box.height(), color);
    painter.fillRect(box.right() - Width + 1, box.y(), Width, box.height(), color);
}
