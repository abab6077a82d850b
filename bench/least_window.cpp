// The least Qt Widgets window with a menu bar: the yardstick for the game's own figures.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Least");
    window.menuBar()->addAction("Menu");
    window.resize(677, 563);
    window.show();
    return QApplication::exec();
}
