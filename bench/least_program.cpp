// The least Qt Widgets program that does the game's per-tick job: a menu bar of seven items, a
// 677 x 545 picture and a label; every 500 ms it fills the 4 squares that a glider changes,
// repaints just those and sets the label to the next number. The floor for the game's CPU.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace {

class Picture : public QWidget {
  public:
    Picture() : image_(677, 545, QImage::Format_RGB32) {
        image_.fill(Qt::white);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(image_.size());
    }

    // Four 18 x 18 squares, as many as a glider's discs change in a generation.
    void Step() {
        const QColor colour = (++step_ % 2) != 0 ? Qt::black : Qt::white;
        QPainter painter(&image_);
        for (int k = 0; k < 4; ++k) {
            const QRect square(36 + 20 * k, 36 + 20 * k, 18, 18);
            painter.fillRect(square, colour);
            update(square);
        }
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        for (const QRect& rect : event->region()) {
            painter.drawImage(rect, image_, rect);
        }
    }

  private:
    QImage image_;
    int step_ = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Least program");
    for (const char* item : {"Начать игру", "Пауза", "Продолжить жизнь", "Задать точки", "Сбросить",
                             "Изменить цвет", "Выход"}) {
        window.menuBar()->addAction(item);
    }
    auto* picture = new Picture;
    window.setCentralWidget(picture);
    auto* label = new QLabel(picture);
    label->move(320, 520);
    int count = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        picture->Step();
        label->setText(QString::number(++count));
        label->adjustSize();
    });
    timer.start(500);
    window.show();
    return QApplication::exec();
}
