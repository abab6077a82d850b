// The board as the painter draws it, pixel by pixel, on a picture the size of the window's, and the
// region it gives the window to repaint.
#include "painter.h"

#include <QTest>

#include <optional>
#include <random>
#include <vector>

namespace {

// The window's background around the board, and its client area's size.
constexpr QRgb Background = qRgb(166, 202, 240);
constexpr QSize ClientSize{677, 545};

bool OnGridLine(int x, int y) {
    const bool column = (x - BoardOrigin) % CellSize == 0 || x == FieldRight - 1;
    const bool row = (y - BoardOrigin) % CellSize == 0 || y == FieldBottom - 1;
    return column || row;
}

QRect DiscBox(int c, int r) {
    return QRect(BoardOrigin + CellSize * c + 1, BoardOrigin + CellSize * r + 1, 18, 18);
}

// A step's sink that draws each report at once, in the step's own order.
void DrawOneByOne(int c, int r, Cell state) {
    if (state == Live) {
        DrawLiveCell(c, r);
    } else {
        DrawDeadCell(c, r);
    }
}

// The board drawn at once by the canvas's operations, as the painter's algorithms say, with no
// record of what it shows: what every painted picture must equal.
struct DrawnAtOnce {
    QImage picture{ClientSize, QImage::Format_RGB32};
    BoardCanvas canvas{&picture};
    DrawnAtOnce() { picture.fill(Background); }
    void Frame() {
        canvas.Pen.Color = Black;
        canvas.Brush.Color = White;
        canvas.Rectangle(15, 15, 655, 515);
        for (int x = 0; x + 20 < 655; x += 20) {
            canvas.MoveTo(x + 15, 15);
            canvas.LineTo(x + 15, 515);
        }
        for (int y = 0; y + 20 < 515; y += 20) {
            canvas.MoveTo(15, y + 15);
            canvas.LineTo(655, y + 15);
        }
    }
    void Disc(int c, int r, QRgb fill) {
        canvas.Brush.Color = fill;
        canvas.Pen.Color = White;
        canvas.Ellipse(20 * c + 16, 20 * r + 16, 20 * c + 34, 20 * r + 34);
    }
};

} // namespace

class PainterTest : public QObject {
    Q_OBJECT

    QImage picture_{ClientSize, QImage::Format_RGB32};
    std::optional<BoardSurface> surface_; // fresh for each test, which binds it for its drawing

    // The surface painted whole on the background, as the window paints it.
    const QImage& Painted() {
        picture_.fill(Background);
        BoardCanvas canvas(&picture_);
        PaintSurface(*surface_, canvas, picture_.rect());
        return picture_;
    }

    QImage FrameOnly() {
        DrawBoardFrame();
        return Painted();
    }

  private slots:
    void init() {
        picture_.fill(Background);
        ClearBoard();
        ColorIndex = LastColor;
        surface_.emplace();
    }
    void cleanup() { surface_.reset(); }

    void frameAndGridLines() {
        const SurfaceBinding binding(*surface_);
        DrawBoardFrame();
        Painted();
        for (int y = 0; y < picture_.height(); ++y) {
            for (int x = 0; x < picture_.width(); ++x) {
                const bool inField =
                    x >= BoardOrigin && x < FieldRight && y >= BoardOrigin && y < FieldBottom;
                const QRgb expected = !inField ? Background : OnGridLine(x, y) ? Black : White;
                QVERIFY2(picture_.pixel(x, y) == expected,
                         qPrintable(QString("(%1, %2)").arg(x).arg(y)));
            }
        }
        QCOMPARE(surface_->TakeChanged(), QRegion(15, 15, 640, 500));
    }

    // On the bare background a live disc fills its whole 18 x 18 box with a white rim around the
    // colour, symmetric, and touches nothing outside the box.
    void liveDiscFillsItsBoxWithARim_data() {
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("r");
        QTest::newRow("first cell") << 0 << 0;
        QTest::newRow("last cell") << 31 << 24;
        QTest::newRow("inside") << 12 << 7;
    }
    void liveDiscFillsItsBoxWithARim() {
        const SurfaceBinding binding(*surface_);
        QFETCH(int, c);
        QFETCH(int, r);
        ColorIndex = 1;
        DrawLiveCell(c, r);
        const QRect box = DiscBox(c, r);
        QCOMPARE(surface_->TakeChanged(), QRegion(box));
        const QImage disc = Painted().copy(box);
        QVERIFY(disc == disc.mirrored(true, false));
        QVERIFY(disc == disc.mirrored(false, true));
        QCOMPARE(disc.pixel(0, 9), White); // the rim reaches each side of the box
        QCOMPARE(disc.pixel(17, 8), White);
        QCOMPARE(disc.pixel(8, 0), White);
        QCOMPARE(disc.pixel(9, 17), White);
        for (int y = 0; y < picture_.height(); ++y) {
            for (int x = 0; x < picture_.width(); ++x) {
                const QRgb pixel = picture_.pixel(x, y);
                if (!box.contains(x, y)) {
                    QCOMPARE(pixel, Background);
                    continue;
                }
                QVERIFY(pixel == Background || pixel == White || pixel == CellPalette[0]);
                if (pixel == CellPalette[0]) { // colour only inside the rim
                    for (QPoint n :
                         {QPoint(x - 1, y), QPoint(x + 1, y), QPoint(x, y - 1), QPoint(x, y + 1)}) {
                        QVERIFY(picture_.pixel(n) != Background);
                    }
                }
                if (pixel == White) { // the rim is the disc's edge
                    bool edge = false;
                    for (QPoint n :
                         {QPoint(x - 1, y), QPoint(x + 1, y), QPoint(x, y - 1), QPoint(x, y + 1)}) {
                        edge = edge || !box.contains(n) || picture_.pixel(n) == Background;
                    }
                    QVERIFY(edge);
                }
            }
        }
    }

    // On the field, a disc keeps clear of the grid lines and the frame.
    void liveDiscOnTheFieldLeavesTheLines() {
        const SurfaceBinding binding(*surface_);
        const QImage frame = FrameOnly();
        DrawLiveCell(0, 0);
        DrawLiveCell(31, 24);
        Painted();
        for (int y = 0; y < picture_.height(); ++y) {
            for (int x = 0; x < picture_.width(); ++x) {
                if (!DiscBox(0, 0).contains(x, y) && !DiscBox(31, 24).contains(x, y)) {
                    QCOMPARE(picture_.pixel(x, y), frame.pixel(x, y));
                }
            }
        }
        QCOMPARE(picture_.pixel(25, 25), Black);   // the start colour is black
        QCOMPARE(picture_.pixel(645, 505), Black); // the last disc inside its frame
        QCOMPARE(picture_.pixel(653, 505), White);
        QCOMPARE(picture_.pixel(654, 505), Black);
    }

    void deadDiscErasesALiveOne() {
        const SurfaceBinding binding(*surface_);
        const QImage frame = FrameOnly();
        DrawLiveCell(5, 6);
        QVERIFY(Painted() != frame);
        DrawDeadCell(5, 6);
        QVERIFY(Painted() == frame);
    }

    void paletteColours_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QRgb>("color");
        QTest::newRow("red") << 1 << qRgb(255, 0, 0);
        QTest::newRow("blue") << 2 << qRgb(0, 0, 255);
        QTest::newRow("yellow") << 3 << qRgb(255, 255, 0);
        QTest::newRow("green") << 4 << qRgb(0, 128, 0);
        QTest::newRow("black") << 5 << qRgb(0, 0, 0);
    }
    void paletteColours() {
        const SurfaceBinding binding(*surface_);
        QFETCH(int, index);
        QFETCH(QRgb, color);
        ColorIndex = index;
        DrawLiveCell(3, 3);
        QCOMPARE(Painted().pixel(DiscBox(3, 3).center()), color);
    }

    void recolorRepaintsExactlyTheLiveCells() {
        const SurfaceBinding binding(*surface_);
        for (auto [c, r] : {std::pair{0, 0}, {4, 9}, {31, 24}}) {
            ToggleCell(c, r);
        }
        DrawBoardFrame();
        ColorIndex = 2;
        RecolorLiveCells(); // blue, as drawn at first
        FrameOnly();
        ColorIndex = 4;
        for (auto [c, r] : {std::pair{0, 0}, {4, 9}, {31, 24}}) {
            DrawLiveCell(c, r);
        }
        const QImage expected = Painted();
        FrameOnly();
        ColorIndex = 2;
        RecolorLiveCells();
        ColorIndex = 4;
        surface_->TakeChanged();
        RecolorLiveCells();
        QVERIFY(Painted() == expected);
        QCOMPARE(surface_->TakeChanged(), QRegion(DiscBox(0, 0)) + DiscBox(4, 9) + DiscBox(31, 24));
    }

    void recolorOnADeadBoardDrawsNothing() {
        const SurfaceBinding binding(*surface_);
        const QImage frame = FrameOnly();
        surface_->TakeChanged();
        ColorIndex = 3;
        RecolorLiveCells();
        QVERIFY(Painted() == frame);
        QCOMPARE(surface_->TakeChanged(), QRegion());
    }

    void oneByOneSinkDrawsEachReport() {
        const SurfaceBinding binding(*surface_);
        const QImage frame = FrameOnly();
        DrawCell(8, 8, Live);
        QCOMPARE(Painted().pixel(DiscBox(8, 8).center()), Black);
        DrawCell(8, 8, Dead);
        QVERIFY(Painted() == frame);
    }

    // What the surface records comes out, painted, exactly as the canvas's operations draw the
    // board at once, as a random run goes: the field, discs in every colour, recolourings, and
    // discs drawn before there is a field. Drawn again in the colour it shows, a disc changes
    // nothing.
    void paintedBoardIsTheBoardDrawnAtOnce() {
        const SurfaceBinding binding(*surface_);
        DrawnAtOnce atOnce;
        std::mt19937 random(11);
        const auto chance = [&random](int n) { return int(random() % unsigned(n)); };
        for (int step = 0; step < 3000; ++step) {
            const int c = chance(BoardCols), r = chance(BoardRows), kind = chance(100);
            if (kind == 0) {
                ColorIndex = FirstColor + chance(LastColor);
            } else if (kind < 3) {
                ToggleCell(c, r);
            }
            if (kind < 2 && step > 20) { // the first steps draw before the field
                DrawBoardFrame();
                atOnce.Frame();
            } else if (kind < 4) {
                RecolorLiveCells();
                for (int col = 0; col < BoardCols; ++col) {
                    for (int row = 0; row < BoardRows; ++row) {
                        if (IsAlive(col, row)) {
                            atOnce.Disc(col, row, CellPalette[ColorIndex - 1]);
                        }
                    }
                }
            } else {
                const bool live = kind < 50;
                DrawOneByOne(c, r, live ? Live : Dead);
                atOnce.Disc(c, r, live ? CellPalette[ColorIndex - 1] : White);
            }
            if (step % 10 == 0) {
                QVERIFY2(Painted() == atOnce.picture, qPrintable(QString("step %1").arg(step)));
            }
        }
        DrawLiveCell(3, 4);
        DrawDeadCell(9, 9);
        surface_->TakeChanged();
        DrawLiveCell(3, 4);
        DrawDeadCell(9, 9);
        QCOMPARE(surface_->TakeChanged(), QRegion());
    }

    // Painted a rectangle at a time into the window's own pixels, each clipped to its rectangle,
    // the board comes out as painted whole, at every scale and for rectangles of every kind: a
    // disc's box, a run across lines, the frame's edge, the background beyond.
    void paintedInRectanglesAsPaintedWhole_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("2") << 2.0;
        QTest::newRow("3") << 3.0; // lines three pixels wide
    }
    void paintedInRectanglesAsPaintedWhole() {
        QFETCH(double, scale);
        surface_.emplace(BoardGeometry::At(scale));
        const SurfaceBinding binding(*surface_);
        const QSize size(int(ClientSize.width() * scale), int(ClientSize.height() * scale));
        QImage whole(size, QImage::Format_RGB32);
        whole.fill(Background);
        std::mt19937 random(3);
        DrawBoardFrame();
        ColorIndex = 1;
        for (int k = 0; k < 300; ++k) {
            DrawLiveCell(int(random() % BoardCols), int(random() % BoardRows));
        }
        BoardCanvas all(&whole);
        PaintSurface(*surface_, all, whole.rect());
        QImage pieces(size, QImage::Format_RGB32);
        pieces.fill(Background);
        BoardCanvas canvas;
        const qsizetype stride = pieces.bytesPerLine() / qsizetype(sizeof(QRgb));
        const BoardGeometry& g = surface_->Geometry;
        std::vector<QRect> areas{g.DiscBox(0, 0), g.DiscBox(31, 24),
                                 QRect(g.DiscBox(2, 3).topLeft(), g.DiscBox(9, 3).bottomRight()),
                                 QRect(0, 0, size.width(), g.Origin + 3),
                                 QRect(g.FieldRight() - 4, 0, 20, size.height())};
        for (int y = 0; y < size.height(); y += 37) { // and the rest, in odd rectangles
            for (int x = 0; x < size.width(); x += 53) {
                areas.emplace_back(x, y, 53, 37);
            }
        }
        for (const QRect& area : areas) {
            const QRect part = area & pieces.rect();
            canvas.SetTarget(reinterpret_cast<QRgb*>(pieces.bits()) + part.top() * stride +
                                 part.left(),
                             stride, part);
            PaintSurface(*surface_, canvas, part);
            QVERIFY2(pieces.copy(part) == whole.copy(part), qPrintable(QString("%1, %2, %3 x %4")
                                                                           .arg(part.x())
                                                                           .arg(part.y())
                                                                           .arg(part.width())
                                                                           .arg(part.height())));
        }
        QVERIFY(pieces == whole);
    }

    // The region to repaint after discs change: every changed disc's box, in one band a row of
    // discs, with runs joined where the pixels between them cost less than a rectangle more,
    // and the bounding box where that costs less than the bands.
    void changedDiscsGoAsTheCheapestRegion_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QList<QPoint>>("discs");
        QTest::addColumn<QList<QRect>>("rects"); // disc boxes, from the first one's to the last's
        const auto run = [](double scale, int c1, int c2, int r) {
            const BoardGeometry g = BoardGeometry::At(scale);
            return QRect(g.DiscBox(c1, r).topLeft(), g.DiscBox(c2, r).bottomRight());
        };
        QTest::newRow("one disc") << 1.0 << QList<QPoint>{{4, 5}} << QList<QRect>{run(1, 4, 4, 5)};
        QTest::newRow("neighbours join across their line")
            << 1.0 << QList<QPoint>{{4, 5}, {5, 5}} << QList<QRect>{run(1, 4, 5, 5)};
        QTest::newRow("at 1, runs two cells apart join")
            << 1.0 << QList<QPoint>{{2, 5}, {5, 5}} << QList<QRect>{run(1, 2, 5, 5)};
        QTest::newRow("at 1, three cells apart they do not")
            << 1.0 << QList<QPoint>{{2, 5}, {6, 5}, {2, 20}}
            << QList<QRect>{run(1, 2, 2, 5), run(1, 6, 6, 5), run(1, 2, 2, 20)};
        QTest::newRow("at 2, neighbours join")
            << 2.0 << QList<QPoint>{{2, 5}, {3, 5}} << QList<QRect>{run(2, 2, 3, 5)};
        QTest::newRow("at 2, not across a cell")
            << 2.0 << QList<QPoint>{{2, 5}, {4, 5}, {2, 20}}
            << QList<QRect>{run(2, 2, 2, 5), run(2, 4, 4, 5), run(2, 2, 2, 20)};
        QTest::newRow("rows far apart stay apart")
            << 1.0 << QList<QPoint>{{3, 1}, {20, 15}}
            << QList<QRect>{run(1, 3, 3, 1), run(1, 20, 20, 15)};
        QTest::newRow("a disc above another: their box")
            << 1.0 << QList<QPoint>{{3, 1}, {3, 2}}
            << QList<QRect>{QRect(UnitGeometry.DiscBox(3, 1).topLeft(),
                                  UnitGeometry.DiscBox(3, 2).bottomRight())};
        QList<QPoint> block;
        for (int c = 10; c < 14; ++c) {
            for (int r = 7; r < 10; ++r) {
                block << QPoint(c, r);
            }
        }
        QTest::newRow("a block of discs: its box")
            << 1.0 << block
            << QList<QRect>{QRect(UnitGeometry.DiscBox(10, 7).topLeft(),
                                  UnitGeometry.DiscBox(13, 9).bottomRight())};
        QList<QPoint> rows;
        for (int c = 0; c < BoardCols; ++c) {
            for (int r : {2, 3}) {
                rows << QPoint(c, r);
            }
        }
        QTest::newRow("two whole rows: two bands, not the box that joins them")
            << 2.0 << rows << QList<QRect>{run(2, 0, 31, 2), run(2, 0, 31, 3)};
    }
    void changedDiscsGoAsTheCheapestRegion() {
        QFETCH(double, scale);
        QFETCH(QList<QPoint>, discs);
        QFETCH(QList<QRect>, rects);
        surface_.emplace(BoardGeometry::At(scale));
        const SurfaceBinding binding(*surface_);
        DrawBoardFrame();
        surface_->TakeChanged();
        for (QPoint disc : discs) {
            DrawLiveCell(disc.x(), disc.y());
        }
        const QRegion region = surface_->TakeChanged();
        QCOMPARE(QList<QRect>(region.begin(), region.end()), rects);
        for (QPoint disc : discs) {
            QVERIFY(region.contains(surface_->Geometry.DiscBox(disc.x(), disc.y())));
        }
        QCOMPARE(surface_->TakeChanged(), QRegion());
    }

    // A busy tick on a random board: the bands cost less than the box, and the box is not sent.
    void busyTickGoesAsBands() {
        surface_.emplace(BoardGeometry::At(2));
        const SurfaceBinding binding(*surface_);
        DrawBoardFrame();
        surface_->TakeChanged();
        std::mt19937 random(25);
        for (auto& column : Board) {
            for (auto& cell : column) {
                cell = random() % 3 == 0 ? Live : Dead;
            }
        }
        RecolorLiveCells();
        surface_->TakeChanged();
        StepBoard(DrawCell);
        const QRegion region = surface_->TakeChanged();
        QVERIFY(region.rectCount() > 1);
        qint64 area = 0;
        for (const QRect& rect : region) {
            area += qint64(rect.width()) * rect.height();
        }
        const QRect box = region.boundingRect();
        QVERIFY2(area < qint64(box.width()) * box.height() / 2,
                 qPrintable(QString("%1 rectangles, %2 pixels").arg(region.rectCount()).arg(area)));
    }

    void unboundPainterDrawsNothing() {
        DrawBoardFrame();
        DrawLiveCell(0, 0);
        QCOMPARE(Painted().pixel(20, 20), Background);
    }
};

QTEST_APPLESS_MAIN(PainterTest)
#include "painter_test.moc"
