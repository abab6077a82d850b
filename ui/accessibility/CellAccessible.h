// One cell of the board in one state, as assistive technology meets it: named by its place and
// its state ("Столбец 6, строка 3: мертвая"), focused while the board has the focus and the
// keyboard's cursor stands on it. A cell's new state is a new object, no longer the old one: a
// screen reader speaks a change of focus, where Orca speaks a cell's change of name or state not
// at all, so a toggle under the cursor is heard as the focus going to the cell in its new state.
#pragma once

#include <QAccessible>
#include <QPointer>
#include <QString>

class ClientArea;

class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    CellAccessible(ClientArea* area, int column, int row, bool alive);

    // "Столбец 6, строка 3: мертвая", counted from 1.
    static QString Name(int column, int row, bool alive);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override;
    int rowExtent() const override;
    QAccessibleInterface* table() const override;

  private:
    bool IsCursors() const; // the keyboard's cursor stands on it

    QPointer<ClientArea> area_;
    int column_, row_;
    bool alive_;
};
