// The game's per-tick job done the most directly that Qt allows: the least program's menu bar of
// seven items, 677 x 545 picture, count box and squares, but the picture and the count are a
// QWindow of their own inside the main window (createWindowContainer) with a backing store of
// their own. Each tick the squares of the cells that changed are filled straight into the store,
// the count is drawn with drawText, and the store is flushed once. No picture is kept beside the
// store. The floor for the game's CPU per tick.
#include "FloorWindow.h"
#include "Unit1.h"
#include "painter.h"

#include <QApplication>
#include <QBackingStore>
#include <QExposeEvent>
#include <QMainWindow>
#include <QPainter>
#include <QWindow>

namespace {

constexpr QSize PictureSize = TForm1::ClientSize;
constexpr QRect CountPlace{320, 520, 60, 22}; // the least program's count box

class Picture : public QWindow {
  public:
    Picture() : store_(this) {}

    // The next generation: a square for each cell that changed, and the count.
    void Step(int generation) {
        changed_.clear();
        StepBoard([](int c, int r, Cell state) {
            if (Shown[c][r] != state) {
                Shown[c][r] = state;
                changed_.push_back({c, r, state});
            }
        });
        if (!isExposed()) {
            return;
        }
        QRegion region(CountPlace);
        for (const Change& change : changed_) {
            region += SquareOf(change.c, change.r);
        }
        store_.beginPaint(region);
        QPainter painter(store_.paintDevice());
        for (const Change& change : changed_) {
            painter.fillRect(SquareOf(change.c, change.r),
                             change.state == Live ? Qt::black : Qt::white);
        }
        DrawCount(painter, generation);
        painter.end();
        store_.endPaint();
        store_.flush(region);
    }

    static void Show() {
        std::copy(&Board[0][0], &Board[0][0] + BoardCols * BoardRows, &Shown[0][0]);
    }

  protected:
    void exposeEvent(QExposeEvent* /*event*/) override {
        if (isExposed()) {
            PaintAll();
        }
    }

  private:
    struct Change {
        int c, r;
        Cell state;
    };

    static QRect SquareOf(int c, int r) { return UnitGeometry.DiscBox(c, r); }

    void PaintAll() {
        const QRect all(QPoint(0, 0), size());
        store_.resize(size());
        store_.beginPaint(all);
        QPainter painter(store_.paintDevice());
        painter.fillRect(all, Qt::white);
        for (int c = 0; c < BoardCols; ++c) {
            for (int r = 0; r < BoardRows; ++r) {
                if (Shown[c][r] == Live) {
                    painter.fillRect(SquareOf(c, r), Qt::black);
                }
            }
        }
        DrawCount(painter, count_);
        painter.end();
        store_.endPaint();
        store_.flush(all);
    }

    void DrawCount(QPainter& painter, int generation) {
        count_ = generation;
        painter.fillRect(CountPlace, QColor(TForm1::SkyBlue));
        if (generation > 0) {
            painter.drawText(CountPlace, Qt::AlignLeft | Qt::AlignVCenter,
                             QString::number(generation));
        }
    }

    static inline Cell Shown[BoardCols][BoardRows] = {};
    static inline std::vector<Change> changed_;

    QBackingStore store_;
    int count_ = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const FigureBoard board = StartFloorBoard(argc, argv);
    Picture::Show();
    QMainWindow window;
    window.setWindowTitle("Direct program");
    AddFloorMenu(window);
    auto* picture = new Picture;
    QWidget* container = QWidget::createWindowContainer(picture);
    container->setFixedSize(PictureSize);
    window.setCentralWidget(container);
    return RunFloor(window, board, [picture](int generation) { picture->Step(generation); });
}
