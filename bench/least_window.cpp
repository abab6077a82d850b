// The least Qt Widgets window with a menu bar: the yardstick for the game's memory. Its one menu
// item repaints the whole window, as preparing a board repaints the game's.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Least");
    QObject::connect(window.menuBar()->addAction("Menu"), &QAction::triggered, &window,
                     [&window] { window.update(); });
    window.resize(677, 563);
    window.show();
    return QApplication::exec();
}
