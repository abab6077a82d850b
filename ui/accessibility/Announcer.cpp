#include "Announcer.h"

#include "BoardAccessible.h"
#include "ClientArea.h"
#include "Unit1.h"

#include <QLabel>

Announcer::Announcer(TForm1& form) : QObject(&form), form_(form), area_(*form.Client) {
    QAccessible::installActivationObserver(this);
    connect(&area_, &ClientArea::CursorMoved, this, &Announcer::Describe);
    connect(&area_, &ClientArea::Drawn, this, &Announcer::Describe);
    connect(&area_, &ClientArea::CountAsked, this, &Announcer::TellCount);
    connect(&area_, &ClientArea::FocusEntered, this, &Announcer::TellFocus);
}

Announcer::~Announcer() {
    QAccessible::removeActivationObserver(this);
}

// Only a change of the cursor's cell or of its state is told, as the focus going to the cell in
// its state (CellAccessible): a tick that leaves it as it was costs a comparison, and with no
// assistive technology not even an event.
void Announcer::Describe() {
    const BoardCursor& cursor = area_.Cursor();
    const Described now{cursor.Column(), cursor.Row(), IsAlive(cursor.Column(), cursor.Row())};
    if (!BoardReady || described_ == now) {
        return;
    }
    described_ = now;
    if (area_.hasFocus() && Listened()) {
        TellCell();
    }
}

// A screen reader hears of the board's focus from Qt after this, and then of its cell's: queued,
// the cell's comes second.
void Announcer::TellFocus() {
    if (BoardReady && Listened()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (area_.hasFocus()) {
                    TellCell();
                }
            },
            Qt::QueuedConnection);
    }
}

// A screen reader speaks a notification each time it shows: the count, shown as it is.
void Announcer::TellCount() {
    if (Listened()) {
        QAccessibleEvent event(form_.Labelpok, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&event);
    }
}

void Announcer::TellCell() {
    QAccessibleEvent event(&area_, QAccessible::Focus);
    event.setChild(BoardAccessible::IndexOf(area_.Cursor().Column(), area_.Cursor().Row()));
    QAccessible::updateAccessibility(&event);
}
