/*
 * Drives the game's window by pointer alone: positions come from the twin's layout, At turns them
 * into screen points, and ClickAll sends them to xdotool. The corner is read once, in the
 * constructor, so the window must stay where that put it for later clicks to land.
 */
#include "GameWindow.h"
#include "GameOnScreen.h"

#include <QAction>

namespace {

constexpr int ClicksMs = 60000; // for xdotool to click them all
constexpr int PreparedMs = 300; // from the last click to a board shown

} // namespace

void ClickAll(const std::vector<QPoint>& points) {
    QStringList arguments;
    for (QPoint point : points) {
        arguments << "mousemove" << QString::number(point.x()) << QString::number(point.y())
                  << "click"
                  << "1";
    }
    QProcess xdotool;
    xdotool.start("xdotool", arguments);
    xdotool.waitForFinished(ClicksMs);
}

GameWindow::GameWindow(const GameOnScreen& layout, double scale) : layout_(layout), scale_(scale) {
    x11::WaitFor([] { return !x11::FindWindow("Form1").isEmpty(); });
    const QString window = x11::FindWindow("Form1");
    x11::Run("xdotool", {"windowmove", "--sync", window, "0", "0"});
    corner_ = x11::WindowCorner(window);
}

QPoint GameWindow::Item(QAction* item) const {
    return At(layout_.Twin().MainMenu1->actionGeometry(item).center());
}

void GameWindow::Click(QAction* item) const {
    ClickAll({Item(item)});
}

// The N4 click goes ahead of the cells in the same list, and xdotool takes the points in order.
// CellCentre's points get the menu's height added, still in logical pixels, before At scales them.
void GameWindow::Prepare(FigureBoard board) const {
    std::vector<QPoint> clicks{Item(layout_.Twin().N4)};
    for (auto [c, r] : StartCells(board)) {
        clicks.push_back(At(QPoint(0, layout_.MenuHeight()) + CellCentre(c, r)));
    }
    ClickAll(clicks);
    QTest::qWait(PreparedMs);
}

// Only the offset is scaled, as the corner is already in screen pixels: at scale 2, logical (30,
// 12) is the corner plus (60, 24).
QPoint GameWindow::At(QPoint logical) const {
    return corner_ + QPoint(qRound(logical.x() * scale_), qRound(logical.y() * scale_));
}
