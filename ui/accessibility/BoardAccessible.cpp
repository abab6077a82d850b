#include "BoardAccessible.h"

#include "CellAccessible.h"
#include "ClientArea.h"
#include "Unit1.h"

#include <QLabel>

namespace {

constexpr int CellCount = BoardCols * BoardRows;

} // namespace

QAccessibleInterface* BoardAccessible::Create(const QString&, QObject* object) {
    auto* area = qobject_cast<ClientArea*>(object);
    return area != nullptr ? new BoardAccessible(area) : nullptr;
}

BoardAccessible::BoardAccessible(ClientArea* area) : QAccessibleWidget(area, QAccessible::Table) {}

BoardAccessible::~BoardAccessible() {
    for (QAccessible::Id id : cells_) {
        if (id != 0) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
}

ClientArea* BoardAccessible::Area() const {
    return static_cast<ClientArea*>(widget());
}

QLabel* BoardAccessible::Count() const {
    const auto* form = qobject_cast<const TForm1*>(Area()->window());
    return form != nullptr ? form->Labelpok : nullptr;
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
    const QPoint local = Area()->mapFromGlobal(QPoint(x, y));
    if (QLabel* count = Count(); count != nullptr && count->geometry().contains(local)) {
        return QAccessible::queryAccessibleInterface(count);
    }
    int c = 0, r = 0;
    return Area()->CellAt(local, c, r) ? cellAt(r, c) : nullptr;
}

// The cells, row by row, and then the count. The caption beside the count is left out: the
// count's name says the word already, and read together they would say it twice.
QAccessibleInterface* BoardAccessible::child(int index) const {
    if (index >= 0 && index < CellCount) {
        return cellAt(index / BoardCols, index % BoardCols);
    }
    return index == CellCount && Count() != nullptr ? QAccessible::queryAccessibleInterface(Count())
                                                    : nullptr;
}

int BoardAccessible::childCount() const {
    return CellCount + (Count() != nullptr ? 1 : 0);
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child == nullptr) {
        return -1;
    }
    if (child->object() != nullptr) {
        return child->object() == Count() ? CellCount : -1;
    }
    const auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    return cell != nullptr && cell->table() == this ? IndexOf(cell->columnIndex(), cell->rowIndex())
                                                    : -1;
}

QAccessibleInterface* BoardAccessible::focusChild() const {
    return Area()->hasFocus() && BoardReady
               ? cellAt(Area()->Cursor().Row(), Area()->Cursor().Column())
               : nullptr;
}

QString BoardAccessible::text(QAccessible::Text type) const {
    return type == QAccessible::Name ? QStringLiteral("Поле") : QAccessibleWidget::text(type);
}

QAccessible::Role BoardAccessible::role() const {
    return QAccessible::Table;
}

void* BoardAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                               : QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* BoardAccessible::caption() const {
    return nullptr;
}

QAccessibleInterface* BoardAccessible::summary() const {
    return nullptr;
}

QAccessibleInterface* BoardAccessible::cellAt(int row, int column) const {
    if (row < 0 || row >= BoardRows || column < 0 || column >= BoardCols) {
        return nullptr;
    }
    const bool alive = IsAlive(column, row);
    QAccessible::Id& id = cells_[2 * IndexOf(column, row) + (alive ? 1 : 0)];
    if (id == 0) {
        id = QAccessible::registerAccessibleInterface(
            new CellAccessible(Area(), column, row, alive));
    }
    return QAccessible::accessibleInterface(id);
}

// The cursor's cell is the one selected: a screen reader that comes to the board goes on to it.
int BoardAccessible::selectedCellCount() const {
    return BoardReady ? 1 : 0;
}

QList<QAccessibleInterface*> BoardAccessible::selectedCells() const {
    if (!BoardReady) {
        return {};
    }
    return {cellAt(Area()->Cursor().Row(), Area()->Cursor().Column())};
}

QString BoardAccessible::columnDescription(int) const {
    return {};
}

QString BoardAccessible::rowDescription(int) const {
    return {};
}

int BoardAccessible::selectedColumnCount() const {
    return 0;
}

int BoardAccessible::selectedRowCount() const {
    return 0;
}

int BoardAccessible::columnCount() const {
    return BoardCols;
}

int BoardAccessible::rowCount() const {
    return BoardRows;
}

QList<int> BoardAccessible::selectedColumns() const {
    return {};
}

QList<int> BoardAccessible::selectedRows() const {
    return {};
}

bool BoardAccessible::isColumnSelected(int) const {
    return false;
}

bool BoardAccessible::isRowSelected(int) const {
    return false;
}

bool BoardAccessible::selectRow(int) {
    return false;
}

bool BoardAccessible::selectColumn(int) {
    return false;
}

bool BoardAccessible::unselectRow(int) {
    return false;
}

bool BoardAccessible::unselectColumn(int) {
    return false;
}

void BoardAccessible::modelChange(QAccessibleTableModelChangeEvent*) {}
