// Menu items as assistive technology meets them: named by their words alone, without the spaces
// that widen them in the bar; the colour in use checked, the colour menu's item with its popup;
// in all else as Qt's own menu items are.
#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPointer>

class QAction;
class QWidget;

class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    // The factory to install: it makes one for an action in a menu bar or a menu.
    static QAccessibleInterface* Create(const QString& className, QObject* object);

    MenuItemAccessible(QAction* action, QWidget* owner);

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

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString& name) const override;

  private:
    QPointer<QAction> action_;
    QPointer<QWidget> owner_; // the bar or the menu that shows it
};
