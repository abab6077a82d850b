/*
 * Names the generation count's label by its caption and number together, and reports it as showing
 * whenever the board shows, whatever the label's own visibility. The factory and the name both go
 * through FormOf to find the window's labels.
 */
#include "CountAccessible.h"

#include "Unit1.h"

#include <QLabel>

namespace {

// The form, only if this widget is its Labelpok; null makes the factory pass over every other
// widget.
const TForm1* FormOf(const QWidget* count) {
    const auto* form = qobject_cast<const TForm1*>(count->window());
    return form != nullptr && form->Labelpok == count ? form : nullptr;
}

} // namespace

QAccessibleInterface* CountAccessible::Create(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget != nullptr && FormOf(widget) != nullptr ? new CountAccessible(widget) : nullptr;
}

CountAccessible::CountAccessible(QWidget* count)
    : QAccessibleWidget(count, QAccessible::StaticText) {}

// The count read out as what it counts: "Поколение: 12", or that there is none yet.
QString CountAccessible::text(QAccessible::Text type) const {
    const TForm1* form = FormOf(widget());
    if (type != QAccessible::Name || form == nullptr) {
        return {};
    }
    const QString count = form->Labelpok->text();
    return form->Label1->text() + ' ' + (count.isEmpty() ? QStringLiteral("пока нет") : count);
}

QAccessible::State CountAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // The label's parent decides, not the label, which may itself be hidden.
    const QWidget* board = widget()->parentWidget();
    if (board != nullptr && board->isVisible()) {
        state.invisible = false;
    }
    return state;
}

QRect CountAccessible::rect() const {
    const QWidget* count = widget();
    const QWidget* board = count->parentWidget();
    if (board == nullptr || !board->isVisible()) {
        // The same condition as in state, so the count has a place exactly while its board is
        // visible.
        return {};
    }
    return {count->mapToGlobal(QPoint(0, 0)), count->size()};
}
