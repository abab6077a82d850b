#include "MessageAccessible.h"

#include "ClientArea.h"

QWindow* MessageAccessible::window() const {
    return area_ != nullptr ? area_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* MessageAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(area_);
}

QString MessageAccessible::text(QAccessible::Text type) const {
    return type == QAccessible::Name ? words_ : QString();
}

// Focused while it is the latest told and the board has the keyboard; off the screen always.
QAccessible::State MessageAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.focusable = true;
    state.focused = current_ && area_->hasFocus();
    state.offscreen = true;
    return state;
}
