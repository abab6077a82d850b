// The board at every scale: drawn at the screen's own pixels, its grid lines all as wide as one
// another and one pitch apart, its discs all of one round shape clear of the lines, and every
// pixel of a cell mapping a click to that cell.
#include "painter.h"

#include <QTest>

#include <cmath>
#include <optional>

namespace {

// The window's background around the board, and its client area's size.
constexpr QRgb Background = qRgb(166, 202, 240);
constexpr QSize ClientSize{677, 545};

struct Run {
    int from, length;
};

// The runs of black along a line of pixels.
template <typename Pixel> QList<Run> BlackRuns(int length, Pixel pixel) {
    QList<Run> runs;
    for (int i = 0; i < length; ++i) {
        if (pixel(i) != Black) {
            continue;
        }
        if (!runs.isEmpty() && runs.last().from + runs.last().length == i) {
            ++runs.last().length;
        } else {
            runs.append({i, 1});
        }
    }
    return runs;
}

} // namespace

Q_DECLARE_METATYPE(BoardGeometry)

class GeometryTest : public QObject {
    Q_OBJECT

    QImage picture_;
    std::optional<BoardSurface> surface_;

    void Draw(double scale, bool discs) {
        const BoardGeometry geometry = BoardGeometry::At(scale);
        picture_ = QImage(int(std::ceil(ClientSize.width() * scale)),
                          int(std::ceil(ClientSize.height() * scale)), QImage::Format_RGB32);
        picture_.fill(Background);
        surface_.emplace(geometry);
        const SurfaceBinding binding(*surface_);
        ClearBoard();
        DrawBoardFrame();
        ColorIndex = 1; // red, apart from the black lines
        for (int c = 0; discs && c < BoardCols; ++c) {
            for (int r = 0; r < BoardRows; ++r) {
                ToggleCell(c, r);
                DrawLiveCell(c, r);
            }
        }
        BoardCanvas canvas(&picture_);
        PaintSurface(*surface_, canvas, picture_.rect());
    }

  private slots:
    void cleanup() {
        surface_.reset();
        ColorIndex = LastColor;
    }

    void geometryOfEachScale_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<BoardGeometry>("expected");
        QTest::newRow("1") << 1.0 << UnitGeometry;
        QTest::newRow("1.25") << 1.25 << BoardGeometry{19, 25, 1, 23};
        QTest::newRow("1.33") << 1.33 << BoardGeometry{20, 27, 1, 24}; // 26.6 rounds up
        QTest::newRow("1.5") << 1.5 << BoardGeometry{23, 30, 2, 26};   // 27 would touch a line
        QTest::newRow("1.75") << 1.75 << BoardGeometry{26, 35, 2, 31};
        QTest::newRow("2") << 2.0 << BoardGeometry{30, 40, 2, 36};
        QTest::newRow("3") << 3.0 << BoardGeometry{45, 60, 3, 54};
        QTest::newRow("zoom 0.8") << 0.8 << BoardGeometry{12, 16, 1, 14};
        QTest::newRow("zoom 0.8 at 1.5") << 1.2 << BoardGeometry{18, 24, 1, 22};
    }
    void geometryOfEachScale() {
        QFETCH(double, scale);
        QFETCH(BoardGeometry, expected);
        QCOMPARE(BoardGeometry::At(scale), expected);
    }

    // Across the middle of every row and down the middle of every column: a line of Line pixels
    // every pitch, and the frame's outline of Line pixels at the field's far edge; the same with
    // a disc in every cell.
    void linesAreEvenAndOnePitchApart_data() {
        QTest::addColumn<double>("scale");
        for (double scale : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0, 0.8}) {
            QTest::newRow(qPrintable(QString::number(scale))) << scale;
        }
    }
    void linesAreEvenAndOnePitchApart() {
        QFETCH(double, scale);
        const BoardGeometry g = BoardGeometry::At(scale);
        const auto check = [&](const QList<Run>& runs, int count, int far) {
            QCOMPARE(runs.size(), count + 1);
            for (int i = 0; i < count; ++i) {
                QCOMPARE(runs[i].from, g.Origin + g.Pitch * i);
                QCOMPARE(runs[i].length, g.Line);
            }
            QCOMPARE(runs.last().from, far - g.Line);
            QCOMPARE(runs.last().length, g.Line);
        };
        for (bool discs : {false, true}) {
            Draw(scale, discs);
            for (int cell = 0; cell < BoardRows; ++cell) {
                const int middle = g.DiscBox(cell, cell).center().x();
                check(BlackRuns(picture_.width(), [&](int x) { return picture_.pixel(x, middle); }),
                      BoardCols, g.FieldRight());
                check(
                    BlackRuns(picture_.height(), [&](int y) { return picture_.pixel(middle, y); }),
                    BoardRows, g.FieldBottom());
            }
        }
    }

    // Every disc has one shape, symmetric both ways, with its white rim inside its box and the
    // lines untouched around it.
    void discsAreAllOneRoundShape_data() { linesAreEvenAndOnePitchApart_data(); }
    void discsAreAllOneRoundShape() {
        QFETCH(double, scale);
        Draw(scale, true);
        const BoardGeometry g = surface_->Geometry;
        const QImage first = picture_.copy(g.DiscBox(0, 0));
        QCOMPARE(first.size(), QSize(g.Disc, g.Disc));
        QCOMPARE(first, first.mirrored(true, false));
        QCOMPARE(first, first.mirrored(false, true));
        QCOMPARE(first.pixel(g.Disc / 2, g.Disc / 2), CellPalette[0]);
        QCOMPARE(first.pixel(0, 0), White);
        QCOMPARE(first.pixel(g.Disc / 2, 0), White); // the rim
        for (QPoint cell : {QPoint(31, 24), QPoint(7, 13), QPoint(31, 0), QPoint(0, 24)}) {
            QCOMPARE(picture_.copy(g.DiscBox(cell.x(), cell.y())), first);
        }
    }

    // A pixel's cell: a cell's first and last pixel across, on each axis, and the lines.
    void clicksMapToTheCellUnderThem_data() { linesAreEvenAndOnePitchApart_data(); }
    void clicksMapToTheCellUnderThem() {
        QFETCH(double, scale);
        const BoardGeometry g = BoardGeometry::At(scale);
        int c = -1, r = -1;
        for (int cell : {0, 1, 17, 24}) {
            const int first = g.Origin + g.Pitch * cell, last = first + g.Pitch - 1;
            for (int at : {first + 1, first + g.Line, first + g.Line + g.Disc - 1, last}) {
                QVERIFY(g.CellAt(at, at, c, r));
                QCOMPARE(QPoint(c, r), QPoint(cell, cell));
            }
        }
        QVERIFY(g.CellAt(g.FieldRight() - 1, g.FieldBottom() - 1, c, r));
        QCOMPARE(QPoint(c, r), QPoint(31, 24));
        QVERIFY(!g.CellAt(g.Origin, g.Origin + g.Pitch, c, r)); // the field's corner line
        QVERIFY(!g.CellAt(g.FieldRight(), g.Origin + g.Pitch, c, r));
        QVERIFY(!g.CellAt(g.Origin + g.Pitch, g.FieldBottom(), c, r));
    }
};

QTEST_APPLESS_MAIN(GeometryTest)
#include "geometry_test.moc"
