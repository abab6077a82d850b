// The drawing surface's pixel rules on small pictures: '.' untouched, 'P' pen, 'B' brush.
#include "BoardCanvas.h"

#include <QTest>

#include <functional>

using Drawing = std::function<void(BoardCanvas&)>;
Q_DECLARE_METATYPE(Drawing)

namespace {

constexpr QRgb Untouched = qRgb(90, 90, 90);
constexpr QRgb PenColor = qRgb(200, 0, 0);
constexpr QRgb BrushColor = qRgb(0, 0, 200);

QStringList Render(const QImage& image) {
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            row += pixel == PenColor     ? 'P'
                   : pixel == BrushColor ? 'B'
                   : pixel == Untouched  ? '.'
                                         : '?';
        }
        rows << row;
    }
    return rows;
}

} // namespace

class CanvasTest : public QObject {
    Q_OBJECT

  private slots:
    void primitives_data() {
        QTest::addColumn<Drawing>("drawing");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QRegion>("touched"); // one rectangle a call

        QTest::newRow("rectangle, right and bottom exclusive")
            << Drawing([](BoardCanvas& canvas) { canvas.Rectangle(1, 1, 5, 4); })
            << QStringList{"......", ".PPPP.", ".PBBP.", ".PPPP.", "......"} << QRegion(1, 1, 4, 3);
        QTest::newRow("rectangle one pixel big")
            << Drawing([](BoardCanvas& canvas) { canvas.Rectangle(2, 2, 3, 3); })
            << QStringList{"......", "......", "..P...", "......", "......"} << QRegion(2, 2, 1, 1);
        QTest::newRow("empty rectangle draws nothing")
            << Drawing([](BoardCanvas& canvas) { canvas.Rectangle(3, 1, 3, 4); })
            << QStringList{"......", "......", "......", "......", "......"} << QRegion();
        QTest::newRow("line stops before its end and moves there")
            << Drawing([](BoardCanvas& canvas) {
                   canvas.MoveTo(1, 0);
                   canvas.LineTo(1, 3);
                   canvas.LineTo(5, 3);
               })
            << QStringList{".P....", ".P....", ".P....", ".PPPP.", "......"}
            << (QRegion(1, 0, 1, 3) + QRect(1, 3, 4, 1));
        QTest::newRow("line leftwards and upwards") << Drawing([](BoardCanvas& canvas) {
            canvas.MoveTo(4, 4);
            canvas.LineTo(0, 4);
            canvas.LineTo(0, 1);
        }) << QStringList{"......", "......", "P.....", "P.....", "PPPPP."}
                                                    << (QRegion(1, 4, 4, 1) + QRect(0, 2, 1, 3));
        QTest::newRow("diagonal line") << Drawing([](BoardCanvas& canvas) {
            canvas.MoveTo(0, 0);
            canvas.LineTo(4, 4);
        }) << QStringList{"P.....", ".P....", "..P...", "...P..", "......"}
                                       << QRegion(0, 0, 4, 4);
        QTest::newRow("ellipse inscribed in its box")
            << Drawing([](BoardCanvas& canvas) { canvas.Ellipse(0, 0, 6, 5); })
            << QStringList{".PPPP.", "PBBBBP", "PBBBBP", "PBBBBP", ".PPPP."} << QRegion(0, 0, 6, 5);
        QTest::newRow("thin ellipse is all outline")
            << Drawing([](BoardCanvas& canvas) { canvas.Ellipse(1, 1, 5, 3); })
            << QStringList{"......", ".PPPP.", ".PPPP.", "......", "......"} << QRegion(1, 1, 4, 2);
        QTest::newRow("ellipse whose rows fall off the left edge")
            << Drawing([](BoardCanvas& canvas) { canvas.Ellipse(-5, 0, 1, 5); })
            << QStringList{"......", "P.....", "P.....", "P.....", "......"} << QRegion(0, 0, 1, 5);
        QTest::newRow("clipped at the picture's edges")
            << Drawing([](BoardCanvas& canvas) {
                   canvas.Rectangle(-2, -2, 3, 3);
                   canvas.Ellipse(4, 3, 10, 8);
               })
            << QStringList{"BBP...", "BBP...", "PPP...", ".....P", "....PB"}
            << (QRegion(0, 0, 3, 3) + QRect(4, 3, 2, 2));
    }
    void primitives() {
        QFETCH(Drawing, drawing);
        QFETCH(QStringList, expected);
        QFETCH(QRegion, touched);
        QImage image(6, 5, QImage::Format_RGB32);
        image.fill(Untouched);
        BoardCanvas canvas(&image);
        canvas.Pen.Color = PenColor;
        canvas.Brush.Color = BrushColor;
        drawing(canvas);
        QCOMPARE(Render(image), expected);
        QCOMPARE(canvas.TakeTouched(), touched);
        QCOMPARE(canvas.TakeTouched(), QRegion());
        QCOMPARE(canvas.Pen.Color, PenColor);
        QCOMPARE(canvas.Brush.Color, BrushColor);
    }

    // Up to TouchedRects drawings the region is exactly theirs; past that, their bounds.
    void manyDrawingsTouchTheirBounds() {
        QImage image(200, 20, QImage::Format_RGB32);
        BoardCanvas canvas(&image);
        QRegion each;
        for (int k = 0; k < BoardCanvas::TouchedRects; ++k) {
            canvas.Ellipse(3 * k, 5, 3 * k + 2, 7);
            each += QRect(3 * k, 5, 2, 2);
        }
        QCOMPARE(canvas.TakeTouched(), each);
        for (int k = 0; k <= BoardCanvas::TouchedRects; ++k) {
            canvas.Ellipse(3 * k, 5 + k % 3, 3 * k + 2, 7 + k % 3);
        }
        QCOMPARE(canvas.TakeTouched(), QRegion(0, 5, 3 * BoardCanvas::TouchedRects + 2, 4));
    }

    // The inside of every ellipse is the set of pixels whose centres lie in the inscribed
    // ellipse; it is symmetric and touches all four sides of its box.
    void ellipsesOfEverySizeAreSymmetricAndFillTheirBox() {
        for (int w = 1; w <= 24; ++w) {
            for (int h = 1; h <= 24; ++h) {
                QImage image(w, h, QImage::Format_RGB32);
                image.fill(Untouched);
                BoardCanvas canvas(&image);
                canvas.Pen.Color = PenColor;
                canvas.Brush.Color = BrushColor;
                canvas.Ellipse(0, 0, w, h);
                const QImage mirrored = image.mirrored(true, true);
                QVERIFY2(image == mirrored, qPrintable(QString("%1 x %2").arg(w).arg(h)));
                QCOMPARE(image.pixel(w / 2, 0), PenColor);
                QCOMPARE(image.pixel(0, h / 2), PenColor);
                for (int i = 0; i < std::min(w, h) && w == h; ++i) {
                    for (int j = 0; j < i; ++j) {
                        QCOMPARE(image.pixel(i, j), image.pixel(j, i));
                    }
                }
            }
        }
    }
};

QTEST_APPLESS_MAIN(CanvasTest)
#include "canvas_test.moc"
