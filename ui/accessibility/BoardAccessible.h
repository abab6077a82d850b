// The board as assistive technology meets it: a table of 32 × 25 cells (CellAccessible), the
// keyboard cursor's cell the one with the focus, the one child cell and the one that shows; after
// it the generation count, which lives on the board too, and the two messages
// (MessageAccessible) that carry what the game tells.
#pragma once

#include "board.h"

#include <QAccessibleWidget>

#include <array>

class ClientArea;
class MessageAccessible;
class QLabel;

class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    // The factory to install: it makes one for the client area.
    static QAccessibleInterface* Create(const QString& className, QObject* object);

    explicit BoardAccessible(ClientArea* area);
    ~BoardAccessible() override;
    BoardAccessible(const BoardAccessible&) = delete;
    BoardAccessible& operator=(const BoardAccessible&) = delete;

    // Cell (column, row), whether the table has it yet or not, and the one the cursor is on.
    QAccessibleInterface* Cell(int column, int row) const;
    QAccessibleInterface* CursorsCell() const;

    // Words for the focus to go to: the index of the child that says them, the one of the two
    // messages that did not say the last.
    int Say(const QString& words);
    // The focus is the cursor's cell's again.
    void Unsay();

    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text type) const override;
    QAccessible::Role role() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* caption() const override;
    QAccessibleInterface* summary() const override;
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

  private:
    ClientArea* Area() const;
    QLabel* Count() const; // the generation count, which lives on the board
    int CountIndex() const;
    MessageAccessible* Message(int which) const;

    // Made when assistive technology first asks for one, kept in Qt's registry until the board's
    // interface goes: each keeps one identity for the whole run.
    mutable std::array<QAccessible::Id, BoardCols * BoardRows> cells_{};
    mutable std::array<MessageAccessible*, 2> messages_{};
    int current_ = 0; // the message that said the last words
};
