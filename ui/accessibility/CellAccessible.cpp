/*
 * Describes one board cell, storing only its place and a guarded pointer to the client area. Name,
 * state and rectangle are worked out at each query, so a new generation or a cursor move needs no
 * update here. Once the client area is destroyed the pointer reads null and the cell reports
 * itself invalid.
 */
#include "CellAccessible.h"

#include "ClientArea.h"
#include "board.h"

CellAccessible::CellAccessible(ClientArea* area, int column, int row)
    : area_(area), column_(column), row_(row) {}

// Static, so that the announcer can use the same words without a cell object. Column 5, row 2 is
// named as column 6, row 3.
QString CellAccessible::Name(int column, int row, bool alive) {
    return QString("Столбец %1, строка %2: %3")
        .arg(column + 1)
        .arg(row + 1)
        .arg(alive ? "живая" : "мертвая");
}

bool CellAccessible::isValid() const {
    return area_ != nullptr;
}

// No QObject stands for a cell; BoardAccessible::indexOfChild relies on this null to tell cells
// from the count.
QObject* CellAccessible::object() const {
    return nullptr;
}

QWindow* CellAccessible::window() const {
    return area_ != nullptr ? area_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CellAccessible::childAt(int, int) const {
    return nullptr;
}

QAccessibleInterface* CellAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(area_);
}

QAccessibleInterface* CellAccessible::child(int) const {
    return nullptr;
}

int CellAccessible::childCount() const {
    return 0;
}

int CellAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

// The cursor has a place before any board is prepared, so the place alone is not enough.
bool CellAccessible::IsCursors() const {
    return area_ != nullptr && area_->BoardReady() && area_->Cursor().Column() == column_ &&
           area_->Cursor().Row() == row_;
}

QString CellAccessible::text(QAccessible::Text type) const {
    return type == QAccessible::Name ? Name(column_, row_, IsAlive(column_, row_)) : QString();
}

void CellAccessible::setText(QAccessible::Text, const QString&) {}

QRect CellAccessible::rect() const {
    if (area_ == nullptr) {
        return {};
    }
    const QRect box = area_->CellRect(column_, row_);
    // CellRect is in the client area's coordinates: only the corner needs mapping to the screen.
    return {area_->mapToGlobal(box.topLeft()), box.size()};
}

// A table cell, which a screen reader places in its table ("столбец 6 из 32, строка 3 из 25").
QAccessible::Role CellAccessible::role() const {
    return QAccessible::Cell;
}

QAccessible::State CellAccessible::state() const {
    QAccessible::State state;
    // Returns before the lines below, which use area_ unchecked.
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.focusable = true;
    state.selectable = true;
    state.focused = IsCursors() && area_->hasFocus();
    state.selected = IsCursors();
    state.invisible = !area_->isVisible();
    // Not a matter of geometry: every cell but the cursor's is reported offscreen, even when it is
    // drawn in full view.
    state.offscreen = !IsCursors();
    return state;
}

void* CellAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::TableCellInterface
               ? static_cast<QAccessibleTableCellInterface*>(this)
               : nullptr;
}

bool CellAccessible::isSelected() const {
    return IsCursors();
}

QList<QAccessibleInterface*> CellAccessible::columnHeaderCells() const {
    return {};
}

QList<QAccessibleInterface*> CellAccessible::rowHeaderCells() const {
    return {};
}

int CellAccessible::columnIndex() const {
    return column_;
}

int CellAccessible::rowIndex() const {
    return row_;
}

int CellAccessible::columnExtent() const {
    return 1;
}

int CellAccessible::rowExtent() const {
    return 1;
}

QAccessibleInterface* CellAccessible::table() const {
    return parent();
}
