// The least Qt Widgets window with a menu bar: the yardstick for the game's memory. Its one menu
// item repaints the whole window, as preparing a board repaints the game's.
#include "Unit1.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

namespace {

// The game's window at a scale of 1: its client area under a menu bar of the machine's font.
constexpr int MenuBarHeight = 18;
constexpr QSize WindowSize = TForm1::ClientSize + QSize(0, MenuBarHeight);

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Least");
    QObject::connect(window.menuBar()->addAction("Menu"), &QAction::triggered, &window,
                     [&window] { window.update(); });
    window.resize(WindowSize);
    window.show();
    return QApplication::exec();
}
