#include "Accessibility.h"

#include "Announcer.h"
#include "BoardAccessible.h"
#include "CountAccessible.h"
#include "MenuItemAccessible.h"
#include "Unit1.h"

#include <QAccessible>
#include <QLabel>
#include <QMenu>

namespace Accessibility {

// Each one once, however often this runs, as for each window of the tests.
void InstallFactories() {
    for (QAccessible::InterfaceFactory factory :
         {&MenuItemAccessible::Create, &BoardAccessible::Create, &CountAccessible::Create}) {
        QAccessible::removeFactory(factory);
        QAccessible::installFactory(factory);
    }
}

void JoinAtStart() {
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}

void Announce(TForm1& form) {
    // Named for assistive technology: a count's change of text then raises no event at every
    // tick, and the colour menu's popup has the words of its item.
    form.Labelpok->setAccessibleName(form.Label1->text());
    form.N7->setAccessibleName(form.N7->title().trimmed());
    new Announcer(form); // the window's child
}

} // namespace Accessibility
