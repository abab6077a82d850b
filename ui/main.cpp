// The game's entry: the unit's start values, the application, its one window, the event loop.
#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    InitializeUnit1();
    QApplication application(argc, argv);
    TForm1 form1;
    form1.show();
    return QApplication::exec();
}
