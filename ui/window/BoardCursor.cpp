#include "BoardCursor.h"

#include "board.h"

#include <QPainter>

bool BoardCursor::Move(int key) {
    switch (key) {
    case Qt::Key_Left:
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

QRect BoardCursor::Rect(const BoardGeometry& geometry) const {
    return geometry.DiscBox(column_, row_);
}

void BoardCursor::Paint(QPainter& painter, const BoardGeometry& geometry) const {
    const QRect box = Rect(geometry);
    const int width = 2 * geometry.Line;
    const QColor color(Color);
    painter.fillRect(box.x(), box.y(), box.width(), width, color);
    painter.fillRect(box.x(), box.bottom() - width + 1, box.width(), width, color);
    painter.fillRect(box.x(), box.y(), width, box.height(), color);
    painter.fillRect(box.right() - width + 1, box.y(), width, box.height(), color);
}
