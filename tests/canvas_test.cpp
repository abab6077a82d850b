// The drawing surface's pixel rules on small pictures: '.' untouched, 'P' pen, 'B' brush.
#include "BoardCanvas.h"

#include <QTest>

#include <functional>

using Drawing = std::function<void(BoardCanvas&)>;
// Lets QTest's columns and QFETCH carry a Drawing, since both pass their values through QVariant.
// The macro specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Drawing)

namespace {

// The three colours must differ, or Render could not tell the marks apart. qRgb sets alpha to 255,
// which is also what pixel() gives for an RGB32 image, so whole values can be compared.
constexpr QRgb Untouched = qRgb(90, 90, 90);
constexpr QRgb PenColor = qRgb(200, 0, 0);
constexpr QRgb BrushColor = qRgb(0, 0, 200);

// Turns a picture into one string per row, so that a failed comparison can be read as a drawing. A
// colour outside the three becomes '?', which no expected picture contains, so a blended or wrong
// pixel fails.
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

        // Columns 1 to 4 and rows 1 to 3 are covered. The outline lies inside that box, which
        // leaves the brush only columns 2 and 3 of row 2.
        QTest::newRow("rectangle, right and bottom exclusive")
            << Drawing([](BoardCanvas& canvas) { canvas.Rectangle(1, 1, 5, 4); })
            << QStringList{"......", ".PPPP.", ".PBBP.", ".PPPP.", "......"};
        QTest::newRow("rectangle one pixel big")
            << Drawing([](BoardCanvas& canvas) { canvas.Rectangle(2, 2, 3, 3); })
            << QStringList{"......", "......", "..P...", "......", "......"};
        QTest::newRow("empty rectangle draws nothing")
            << Drawing([](BoardCanvas& canvas) { canvas.Rectangle(3, 1, 3, 4); })
            << QStringList{"......", "......", "......", "......", "......"};
        QTest::newRow("line stops before its end and moves there")
            << Drawing([](BoardCanvas& canvas) {
                   // The first line paints rows 0 to 2 of column 1. The corner (1, 3) comes from
                   // the second line, which starts there and paints columns 1 to 4.
                   canvas.MoveTo(1, 0);
                   canvas.LineTo(1, 3);
                   canvas.LineTo(5, 3);
               })
            << QStringList{".P....", ".P....", ".P....", ".PPPP.", "......"};
        QTest::newRow("line leftwards and upwards") << Drawing([](BoardCanvas& canvas) {
            canvas.MoveTo(4, 4);
            canvas.LineTo(0, 4);
            canvas.LineTo(0, 1);
        }) << QStringList{"......", "......", "P.....", "P.....", "PPPPP."};
        QTest::newRow("diagonal line") << Drawing([](BoardCanvas& canvas) {
            canvas.MoveTo(0, 0);
            canvas.LineTo(4, 4);
        }) << QStringList{"P.....", ".P....", "..P...", "...P..", "......"};
        QTest::newRow("ellipse inscribed in its box")
            << Drawing([](BoardCanvas& canvas) { canvas.Ellipse(0, 0, 6, 5); })
            << QStringList{".PPPP.", "PBBBBP", "PBBBBP", "PBBBBP", ".PPPP."};
        // The box is 4 x 2, so both of its rows are edge rows and no pixel is left for the brush.
        QTest::newRow("thin ellipse is all outline")
            << Drawing([](BoardCanvas& canvas) { canvas.Ellipse(1, 1, 5, 3); })
            << QStringList{"......", ".PPPP.", ".PPPP.", "......", "......"};
        // This is the 6 x 5 ellipse from above, moved five columns left: only its last column
        // lands on the picture, at x = 0. Its first and last rows end one pixel earlier, at x =
        // -1, and must leave nothing behind.
        QTest::newRow("ellipse whose rows fall off the left edge")
            << Drawing([](BoardCanvas& canvas) { canvas.Ellipse(-5, 0, 1, 5); })
            << QStringList{"......", "P.....", "P.....", "P.....", "......"};
        QTest::newRow("clipped at the picture's edges") << Drawing([](BoardCanvas& canvas) {
            canvas.Rectangle(-2, -2, 3, 3);
            canvas.Ellipse(4, 3, 10, 8);
        }) << QStringList{"BBP...", "BBP...", "PPP...", ".....P", "....PB"};
    }
    void primitives() {
        QFETCH(Drawing, drawing);
        QFETCH(QStringList, expected);
        QImage image(6, 5, QImage::Format_RGB32);
        image.fill(Untouched);
        BoardCanvas canvas(&image);
        canvas.Pen.Color = PenColor;
        canvas.Brush.Color = BrushColor;
        drawing(canvas);
        QCOMPARE(Render(image), expected);
        // Drawing must leave the caller's pen and brush colours as they were set.
        QCOMPARE(canvas.Pen.Color, PenColor);
        QCOMPARE(canvas.Brush.Color, BrushColor);
    }

    // Given part of a picture, the canvas draws there exactly what it draws on the whole, in the
    // same coordinates, and nothing around it: the window repaints its board a rectangle at a
    // time, straight into its own pixels.
    void aTargetOfPartOfThePictureDrawsOnlyThere_data() { primitives_data(); }
    void aTargetOfPartOfThePictureDrawsOnlyThere() {
        QFETCH(Drawing, drawing);
        QImage whole(6, 5, QImage::Format_RGB32);
        whole.fill(Untouched);
        BoardCanvas all(&whole);
        all.Pen.Color = PenColor;
        all.Brush.Color = BrushColor;
        drawing(all);
        for (const QRect part : {QRect(1, 1, 3, 2), QRect(0, 3, 6, 2), QRect(4, 0, 2, 5)}) {
            QImage pixels(6, 5, QImage::Format_RGB32);
            pixels.fill(Untouched);
            BoardCanvas canvas;
            // The stride counts pixels, not bytes: six RGB32 pixels take 24 bytes, which gives 6.
            const qsizetype stride = pixels.bytesPerLine() / qsizetype(sizeof(QRgb));
            // The pointer addresses the part's own top left pixel, not the picture's. For the part
            // at (1, 1) that is 1 * 6 + 1 = 7 pixels in.
            canvas.SetTarget(reinterpret_cast<QRgb*>(pixels.bits()) + part.top() * stride +
                                 part.left(),
                             stride, part);
            canvas.Pen.Color = PenColor;
            canvas.Brush.Color = BrushColor;
            drawing(canvas);
            for (int y = 0; y < 5; ++y) {
                for (int x = 0; x < 6; ++x) {
                    QCOMPARE(pixels.pixel(x, y),
                             part.contains(x, y) ? whole.pixel(x, y) : Untouched);
                }
            }
        }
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
                // Flipping both ways compares each pixel (x, y) with (w - 1 - x, h - 1 - y).
                const QImage mirrored = image.mirrored(true, true);
                QVERIFY2(image == mirrored, qPrintable(QString("%1 x %2").arg(w).arg(h)));
                // The top and left sides are enough: by the symmetry just checked, the bottom and
                // right sides are touched too.
                QCOMPARE(image.pixel(w / 2, 0), PenColor);
                QCOMPARE(image.pixel(0, h / 2), PenColor);
                // Only a square box enters this loop. Its ellipse is a circle, so swapping x and y
                // must change nothing.
                for (int i = 0; i < std::min(w, h) && w == h; ++i) {
                    for (int j = 0; j < i; ++j) {
                        QCOMPARE(image.pixel(i, j), image.pixel(j, i));
                    }
                }
            }
        }
    }
};

// No application object is created, as drawing into a QImage needs none.
QTEST_APPLESS_MAIN(CanvasTest)
#include "canvas_test.moc"
