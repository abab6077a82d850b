/*
 * Answers Qt's accessibility queries about the client area as a table whose children are, in
 * order, the cursor's cell, the count and the two messages. Cells and messages are made on first
 * request, registered with Qt and deleted with the board's interface, so each keeps its id until
 * then. BoardReady decides the shape: while it is false the table has no rows, columns or cell
 * child, and the count is child 0. Say and Unsay switch the messages on and off; the index Say
 * returns is one that child accepts.
 */
#include "BoardAccessible.h"

#include "CellAccessible.h"
#include "ClientArea.h"
#include "MessageAccessible.h"
#include "Unit1.h"

#include <QLabel>

// Null for any other object lets Qt go on to the other installed factories.
QAccessibleInterface* BoardAccessible::Create(const QString&, QObject* object) {
    auto* area = qobject_cast<ClientArea*>(object);
    return area != nullptr ? new BoardAccessible(area) : nullptr;
}

BoardAccessible::BoardAccessible(ClientArea* area) : QAccessibleWidget(area, QAccessible::Table) {}

// Qt's registry holds these interfaces, so they are deleted through it by id; a plain delete would
// leave ids that point at freed objects. Id 0 and null mark what was never asked for.
BoardAccessible::~BoardAccessible() {
    for (QAccessible::Id id : cells_) {
        if (id != 0) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    for (MessageAccessible* message : messages_) {
        if (message != nullptr) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(message));
        }
    }
}

ClientArea* BoardAccessible::Area() const {
    return static_cast<ClientArea*>(widget());
}

// Null when the client area stands in a window that is not a TForm1.
QLabel* BoardAccessible::Count() const {
    const auto* form = qobject_cast<const TForm1*>(Area()->window());
    return form != nullptr ? form->Labelpok : nullptr;
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
    const QPoint local = Area()->mapFromGlobal(QPoint(x, y));
    // The count lies over the cells, so it is tested first. The point comes in screen pixels and
    // is mapped to the client area's before either test.
    if (QLabel* count = Count(); count != nullptr && count->geometry().contains(local)) {
        return QAccessible::queryAccessibleInterface(count);
    }
    int c = 0, r = 0;
    // CellAt fills in column then row, while cellAt takes row then column. While no board is ready
    // cellAt answers null.
    return Area()->CellAt(local, c, r) ? cellAt(r, c) : nullptr;
}

// The cursor's cell, once the board is there, then the count and the two messages: a screen
// reader reviewing the window meets the one cell that shows, not 800, and reaches the others
// through the table. The caption beside the count is left out: the count's name says the word
// already, and read together they would say it twice.
int BoardAccessible::CountIndex() const {
    return BoardReady ? 1 : 0;
}

QAccessibleInterface* BoardAccessible::child(int index) const {
    if (index == 0 && BoardReady) {
        return CursorsCell();
    }
    if (index == CountIndex()) {
        return QAccessible::queryAccessibleInterface(Count());
    }
    // With a board, index 3 gives 3 - 1 - 1 = 1, the second message; without one that message is
    // index 2. An index outside the children falls out of the range test and gives null.
    const int message = index - CountIndex() - 1;
    return message >= 0 && message < int(messages_.size()) ? Message(message) : nullptr;
}

int BoardAccessible::childCount() const {
    return CountIndex() + 1 + int(messages_.size());
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child == nullptr) {
        return -1;
    }
    // A cell has no QObject behind it, so a child that has one can match only the count.
    if (child->object() != nullptr) {
        return child->object() == Count() ? CountIndex() : -1;
    }
    for (int i = 0; i < int(messages_.size()); ++i) {
        if (messages_[i] == child) {
            return CountIndex() + 1 + i;
        }
    }
    // Any other cell gets -1 although the board is its parent: it is reached through the table,
    // not as a child.
    return BoardReady && child == CursorsCell() ? 0 : -1;
}

QAccessibleInterface* BoardAccessible::CursorsCell() const {
    return Cell(Area()->Cursor().Column(), Area()->Cursor().Row());
}

QAccessibleInterface* BoardAccessible::focusChild() const {
    return Area()->hasFocus() && BoardReady ? CursorsCell() : nullptr;
}

// Until a board is prepared, it says so, and is a table of no cells.
QString BoardAccessible::text(QAccessible::Text type) const {
    if (type != QAccessible::Name) {
        return QAccessibleWidget::text(type);
    }
    return BoardReady ? QStringLiteral("Поле") : QStringLiteral("Поле не задано");
}

QAccessible::Role BoardAccessible::role() const {
    return QAccessible::Table;
}

// The cast to the table base must come before the pointer turns into void*: that base sits at its
// own address within the object, and the caller casts straight back to it.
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

// Cell checks no bounds, so indexes from outside come through here. Without a board both counts
// are 0 and every cell is refused.
QAccessibleInterface* BoardAccessible::cellAt(int row, int column) const {
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount() ? Cell(column, row)
                                                                                 : nullptr;
}

QAccessibleInterface* BoardAccessible::Cell(int column, int row) const {
    // Row by row: column 5, row 2 is slot 2 * 32 + 5 = 69. The reference lets the new id be stored
    // in place, and 0 means not made yet.
    QAccessible::Id& id = cells_[row * BoardCols + column];
    if (id == 0) {
        id = QAccessible::registerAccessibleInterface(new CellAccessible(Area(), column, row));
    }
    return QAccessible::accessibleInterface(id);
}

MessageAccessible* BoardAccessible::Message(int which) const {
    MessageAccessible*& message = messages_[which];
    if (message == nullptr) {
        message = new MessageAccessible(Area());
        // Registered as soon as it is made, so that the destructor can find its id.
        QAccessible::registerAccessibleInterface(message);
    }
    return message;
}

// The other message from the last, so that the focus goes to an object it is not on already.
int BoardAccessible::Say(const QString& words) {
    // From the initial 0 the first words go to message 1, the next to message 0. With a board the
    // returned indexes are then 3 and 2.
    current_ = (current_ + 1) % int(messages_.size());
    for (int i = 0; i < int(messages_.size()); ++i) {
        Message(i)->SetCurrent(i == current_);
    }
    Message(current_)->Say(words);
    return CountIndex() + 1 + current_;
}

// Walks the array itself, not through Message, so that it makes none. current_ stays, so the next
// Say still changes to the other message.
void BoardAccessible::Unsay() {
    for (MessageAccessible* message : messages_) {
        if (message != nullptr) {
            message->SetCurrent(false);
        }
    }
}

// The cursor's cell is the one selected: a screen reader that comes to the board goes on to it.
int BoardAccessible::selectedCellCount() const {
    return BoardReady ? 1 : 0;
}

QList<QAccessibleInterface*> BoardAccessible::selectedCells() const {
    if (!BoardReady) {
        return {};
    }
    return {CursorsCell()};
}

QString BoardAccessible::columnDescription(int) const {
    return {};
}

QString BoardAccessible::rowDescription(int) const {
    return {};
}

// The selection is a single cell, never a whole row or column, so the row and column queries all
// answer none.
int BoardAccessible::selectedColumnCount() const {
    return 0;
}

int BoardAccessible::selectedRowCount() const {
    return 0;
}

int BoardAccessible::columnCount() const {
    return BoardReady ? BoardCols : 0;
}

int BoardAccessible::rowCount() const {
    return BoardReady ? BoardRows : 0;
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

// False tells the caller that nothing changed: the selection follows the keyboard cursor alone.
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
