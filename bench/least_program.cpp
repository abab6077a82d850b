// The least Qt Widgets program that does the game's per-tick job, plainly and with nothing more: a
// menu bar of seven items, a 677 x 545 picture at the screen's own pixels, and a count in a label
// of fixed size that fills its own background, so that a new count repaints the label alone and
// nothing under it. Every 500 ms it steps the board it is given (glider, the default, blinkers or
// random), fills an 18 x 18 square for each cell that changed, repaints just those, and counts
// on; the random board stops after the generations that the figures measure. The picture reaches
// the X server by Qt's default path. The floor for the game's CPU and start-up.
#include "FloorWindow.h"
#include "Unit1.h"
#include "painter.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr QSize PictureSize = TForm1::ClientSize;
constexpr QRect CountPlace{320, 520, 60, 22}; // where the game's count stands, of a fixed size

class Picture : public QWidget {
  public:
    explicit Picture(double devicePixelRatio)
        : image_(int(std::ceil(PictureSize.width() * devicePixelRatio)),
                 int(std::ceil(PictureSize.height() * devicePixelRatio)), QImage::Format_RGB32) {
        image_.setDevicePixelRatio(devicePixelRatio);
        image_.fill(Qt::white);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(PictureSize);
        QPainter painter(&image_);
        for (int c = 0; c < BoardCols; ++c) {
            for (int r = 0; r < BoardRows; ++r) {
                if (Board[c][r] == Live) {
                    painter.fillRect(SquareOf(c, r), Qt::black);
                }
            }
        }
    }

    // The next generation: a square for each cell that changed.
    void Step() {
        changed_.clear();
        StepBoard([](int c, int r, Cell state) {
            if (Shown[c][r] != state) {
                Shown[c][r] = state;
                changed_.push_back({c, r, state});
            }
        });
        QPainter painter(&image_);
        for (const Change& change : changed_) {
            const QRect square = SquareOf(change.c, change.r);
            painter.fillRect(square, change.state == Live ? Qt::black : Qt::white);
            update(square);
        }
    }

    static void Show() {
        std::copy(&Board[0][0], &Board[0][0] + BoardCols * BoardRows, &Shown[0][0]);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const double ratio = image_.devicePixelRatio();
        for (const QRect& rect : event->region()) {
            const QRect source(
                QPoint(int(rect.x() * ratio), int(rect.y() * ratio)),
                QSize(int(std::ceil(rect.width() * ratio)), int(std::ceil(rect.height() * ratio))));
            // Clipped to the one rectangle, the copy is a plain blit, not one clipped span by
            // span to the whole region.
            painter.setClipRect(rect);
            painter.drawImage(rect.topLeft(), image_, source);
        }
    }

  private:
    struct Change {
        int c, r;
        Cell state;
    };

    // Where the game draws the cell's disc.
    static QRect SquareOf(int c, int r) { return UnitGeometry.DiscBox(c, r); }

    // The step's sink is a plain function: what it learns goes where it can reach.
    static inline Cell Shown[BoardCols][BoardRows] = {};
    static inline std::vector<Change> changed_;

    QImage image_;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const FigureBoard board = StartFloorBoard(argc, argv);
    Picture::Show();
    QMainWindow window;
    window.setWindowTitle("Least program");
    AddFloorMenu(window);
    auto* picture = new Picture(application.devicePixelRatio());
    window.setCentralWidget(picture);
    auto* count = new QLabel(picture);
    count->setGeometry(CountPlace);
    count->setAutoFillBackground(true);
    return RunFloor(window, board, [picture, count](int generation) {
        picture->Step();
        count->setText(QString::number(generation));
    });
}
