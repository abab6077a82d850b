// The board as assistive technology meets it: a table of its cells (CellAccessible), the keyboard
// cursor's cell the one with the focus, and after them the generation count, which lives on the
// board too.
#pragma once

#include "board.h"

#include <QAccessibleWidget>

#include <array>

class ClientArea;
class QLabel;

class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    // The factory to install: it makes one for the client area.
    static QAccessibleInterface* Create(const QString& className, QObject* object);

    explicit BoardAccessible(ClientArea* area);
    ~BoardAccessible() override;
    BoardAccessible(const BoardAccessible&) = delete;
    BoardAccessible& operator=(const BoardAccessible&) = delete;

    // A cell's index among the children: row by row, as a table counts them.
    static int IndexOf(int column, int row) { return row * BoardCols + column; }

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

    // Made when assistive technology first asks for a cell in a state, kept in Qt's registry
    // until the board's interface goes: a cell in a state keeps one identity.
    mutable std::array<QAccessible::Id, 2 * BoardCols * BoardRows> cells_{};
};
