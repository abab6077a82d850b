// One cell of the board as assistive technology meets it: named by its place and its state
// ("Столбец 6, строка 3: мертвая"), a table cell that lives as long as the board. Only the
// cursor's cell shows: a screen reader reads the cursor's cell, not the other 31 of its row, as
// the cursor changes rows, and builds its review of the window without 800 objects.
#pragma once

#include <QAccessible>
#include <QPointer>
#include <QString>

class ClientArea;

class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    CellAccessible(ClientArea* area, int column, int row);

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
    bool IsCursors() const; // the keyboard's cursor stands on it, on a prepared board

    QPointer<ClientArea> area_;
    int column_, row_;
};
