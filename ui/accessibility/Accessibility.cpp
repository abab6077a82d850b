#include "Accessibility.h"

#include "Announcer.h"
#include "BoardAccessible.h"
#include "CountAccessible.h"
#include "MenuItemAccessible.h"

#include <QAccessible>

namespace Accessibility {

// Each one once, however often this runs, as for each window of the tests.
void InstallFactories() {
    for (QAccessible::InterfaceFactory factory :
         {&MenuItemAccessible::Create, &BoardAccessible::Create, &CountAccessible::Create}) {
        QAccessible::removeFactory(factory);
        QAccessible::installFactory(factory);
    }
}

void Announce(TForm1& form) {
    new Announcer(form); // the window's child
}

} // namespace Accessibility
