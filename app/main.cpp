// The game's entry: the process's set-up, the unit's start values, the application, its one
// window, the event loop.
#include "Accessibility.h"
#include "Desktop.h"
#include "Unit1.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    // Qt aborts with advice to reinstall when it finds no display: say plainly what is missing.
    if (const std::string missing = Desktop::ChooseDisplay(); !missing.empty()) {
        std::fprintf(stderr, "%s\n", missing.c_str());
        return 1;
    }
    Desktop::SayConnectionBrokeOnce();
    // The desktop file's name, by which a compositor finds the game's icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("life"));
    InitializeUnit1();
    Accessibility::JoinAtStart();
    QApplication application(argc, argv);
    Accessibility::InstallFactories();
    TForm1 form1;
    Accessibility::Announce(form1);
    form1.show();
    const int code = QApplication::exec();
    Desktop::EndWhereTeardownHangs(code);
    return code;
}
