/*
 * Turns keys into steps of a cell position and draws four bars round that cell's box. Move
 * repaints nothing: the caller takes Rect before it and again after, to redraw both the cell left
 * and the cell reached.
 */
#include "BoardCursor.h"

#include "board.h"

#include <QPainter>

bool BoardCursor::Move(int key, Qt::KeyboardModifiers modifiers) {
    // BoardRows is added first because % keeps a negative sign: from row 2, a step of -5 gives
    // BoardRows - 3. This needs BoardRows to be at least PageRows.
    const auto rows = [this](int by) { row_ = (row_ + BoardRows + by) % BoardRows; };
    if (modifiers == Qt::ControlModifier && (key == Qt::Key_Home || key == Qt::Key_End)) {
        column_ = key == Qt::Key_Home ? 0 : BoardCols - 1;
        row_ = key == Qt::Key_Home ? 0 : BoardRows - 1;
        return true;
    }
    // Compared whole, so a keypad key passes only once its KeypadModifier is masked off, as
    // ClientArea does.
    if (modifiers != Qt::NoModifier) {
        return false;
    }
    switch (key) {
    case Qt::Key_Left:
        column_ = (column_ + BoardCols - 1) % BoardCols;
        return true;
    case Qt::Key_Right:
        column_ = (column_ + 1) % BoardCols;
        return true;
    case Qt::Key_Up:
        rows(-1);
        return true;
    case Qt::Key_Down:
        rows(1);
        return true;
    case Qt::Key_Home:
        column_ = 0;
        return true;
    case Qt::Key_End:
        column_ = BoardCols - 1;
        return true;
    case Qt::Key_PageUp:
        rows(-PageRows);
        return true;
    case Qt::Key_PageDown:
        rows(PageRows);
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
    // bottom() is the last row inside the box, hence the + 1: with y 10, height 20 and width 4,
    // the bar fills rows 26 to 29.
    painter.fillRect(box.x(), box.bottom() - width + 1, box.width(), width, color);
    painter.fillRect(box.x(), box.y(), width, box.height(), color);
    painter.fillRect(box.right() - width + 1, box.y(), width, box.height(), color);
}
