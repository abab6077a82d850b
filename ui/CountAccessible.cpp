/*
 * Gives the label that a ClientArea holds as its count an accessible interface in the Notification
 * role, whose one text is the widget's accessible name.
 */
#include "CountAccessible.h"

#include "ClientArea.h"

QAccessibleInterface* CountAccessible::Create(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    auto* area = widget != nullptr ? qobject_cast<ClientArea*>(widget->parentWidget()) : nullptr;
    // Until SetCount has run, Count() is null and the label gets nullptr.
    return area != nullptr && area->Count() == widget ? new CountAccessible(widget) : nullptr;
}

CountAccessible::CountAccessible(QWidget* count)
    : QAccessibleWidget(count, QAccessible::Notification) {}

QString CountAccessible::text(QAccessible::Text type) const {
    return type == QAccessible::Name ? widget()->accessibleName() : QString();
}
