/*
 * Presents a QAction that stands in a menu bar or menu to assistive technology as an object of its
 * own. Create picks the widget that shows the action, and every later answer is read live from
 * that pair: geometry and the active item from the widget, words, enabled state and submenu from
 * the action. An item's only possible child is its submenu, so the tree runs from bar to item to
 * menu. Actions go the other way: a client takes a name from actionNames and hands it to doAction.
 */
#include "MenuItemAccessible.h"

#include "Unit1.h"
#include "painter.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

QRect ActionGeometry(QWidget* owner, QAction* action) {
    if (auto* bar = qobject_cast<QMenuBar*>(owner)) {
        return bar->actionGeometry(action);
    }
    if (auto* menu = qobject_cast<QMenu*>(owner)) {
        return menu->actionGeometry(action);
    }
    return {};
}

QAction* ActiveAction(QWidget* owner) {
    if (auto* bar = qobject_cast<QMenuBar*>(owner)) {
        return bar->activeAction();
    }
    if (auto* menu = qobject_cast<QMenu*>(owner)) {
        return menu->activeAction();
    }
    return nullptr;
}

// The colour 1..5 that a colour command chooses, 0 for any other item.
int ColourOf(const QAction* action) {
    const auto* form = qobject_cast<const TForm1*>(action->parent());
    if (form == nullptr) {
        return 0;
    }
    // The order carries the meaning: the position plus one is the colour number, so N8 gives 1 and
    // N12 gives 5. It has to stay in step with the numbering of ColorIndex, which state() compares
    // with the result.
    const QAction* const colours[] = {form->N8, form->N9, form->N10, form->N11, form->N12};
    for (int i = 0; i < 5; ++i) {
        if (colours[i] == action) {
            return i + 1;
        }
    }
    return 0;
}

} // namespace

QAccessibleInterface* MenuItemAccessible::Create(const QString& className, QObject* object) {
    auto* action = qobject_cast<QAction*>(object);
    if (className != QLatin1String("QAction") || action == nullptr) {
        return nullptr;
    }
    // An action can be shown by several widgets; the first bar or menu in the list becomes the
    // owner for good. With none, null leaves the action to Qt's other factories.
    for (QObject* shown : action->associatedObjects()) {
        if (qobject_cast<QMenuBar*>(shown) != nullptr || qobject_cast<QMenu*>(shown) != nullptr) {
            return new MenuItemAccessible(action, static_cast<QWidget*>(shown));
        }
    }
    return nullptr;
}

MenuItemAccessible::MenuItemAccessible(QAction* action, QWidget* owner)
    : action_(action), owner_(owner) {}

bool MenuItemAccessible::isValid() const {
    // Both are QPointers, which turn null when their object is destroyed, so an interface that a
    // client still holds reports itself invalid instead of dangling.
    return action_ != nullptr && owner_ != nullptr;
}

QObject* MenuItemAccessible::object() const {
    return action_;
}

QWindow* MenuItemAccessible::window() const {
    return owner_ != nullptr ? owner_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* MenuItemAccessible::childAt(int x, int y) const {
    QAccessibleInterface* const menu = child(0);
    return menu != nullptr && menu->rect().contains(x, y) ? menu : nullptr;
}

QAccessibleInterface* MenuItemAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(owner_);
}

QAccessibleInterface* MenuItemAccessible::child(int index) const {
    return index == 0 && action_ != nullptr && action_->menu() != nullptr
               ? QAccessible::queryAccessibleInterface(action_->menu())
               : nullptr;
}

int MenuItemAccessible::childCount() const {
    return action_ != nullptr && action_->menu() != nullptr ? 1 : 0;
}

int MenuItemAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Compared by the object behind the interface, not by the interface's own address.
    return child != nullptr && action_ != nullptr && action_->menu() != nullptr &&
                   child->object() == action_->menu()
               ? 0
               : -1;
}

QString MenuItemAccessible::text(QAccessible::Text type) const {
    if (type != QAccessible::Name || action_ == nullptr) {
        return {};
    }
    QString name = action_->text();
    name.remove('&');
    return name.trimmed();
}

void MenuItemAccessible::setText(QAccessible::Text, const QString&) {}

QRect MenuItemAccessible::rect() const {
    if (!isValid()) {
        return {};
    }
    const QRect place = ActionGeometry(owner_, action_);
    // The geometry comes in the owner's coordinates, while accessibility wants the screen's: only
    // the corner is mapped, the size stays.
    return {owner_->mapToGlobal(place.topLeft()), place.size()};
}

QAccessible::Role MenuItemAccessible::role() const {
    return action_ != nullptr && action_->isSeparator() ? QAccessible::Separator
                                                        : QAccessible::MenuItem;
}

QAccessible::State MenuItemAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.disabled = !action_->isEnabled() || !owner_->isEnabled();
    state.focusable = true;
    state.focused = ActiveAction(owner_) == action_;
    state.hasPopup = action_->menu() != nullptr;
    // The colour in use is checked, though the menu draws no mark.
    if (const int colour = ColourOf(action_); colour != 0) {
        state.checkable = true;
        // With ColorIndex at 3, N10 is checked and the other four are checkable but unchecked.
        state.checked = colour == ColorIndex;
    }
    state.invisible = !action_->isVisible() || !owner_->isVisible();
    return state;
}

void* MenuItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The action interface is the second base, at its own offset in the object: the cast adjusts
    // the pointer before it becomes void*, which a bare this would not.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}

QStringList MenuItemAccessible::actionNames() const {
    if (action_ == nullptr || !action_->isEnabled()) {
        return {};
    }
    return {action_->menu() != nullptr ? showMenuAction() : pressAction()};
}

// As a click on the item would: a command runs, the colour menu opens.
void MenuItemAccessible::doAction(const QString& name) {
    // A disabled item offers no names, so this test also refuses to run it.
    if (!isValid() || !actionNames().contains(name)) {
        return;
    }
    if (auto* bar = qobject_cast<QMenuBar*>(owner_); bar != nullptr && action_->menu() != nullptr) {
        // Triggering an action that has a menu does not open the menu; making it the bar's active
        // one does.
        bar->setActiveAction(action_);
    } else {
        action_->trigger();
    }
}

QStringList MenuItemAccessible::keyBindingsForAction(const QString&) const {
    return {};
}
