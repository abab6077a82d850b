// The board as the painter draws it, pixel by pixel, on a picture the size of the window's.
#include "painter.h"

#include <QTest>

#include <optional>
#include <random>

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

} // namespace

class PainterTest : public QObject {
    Q_OBJECT

    QImage picture_{ClientSize, QImage::Format_RGB32};
    std::optional<BoardSurface> surface_; // fresh for each test, which binds it for its drawing
    BoardCanvas& Canvas() { return surface_->Canvas; }

    QImage FrameOnly() {
        picture_.fill(Background);
        DrawBoardFrame();
        return picture_;
    }

  private slots:
    void init() {
        picture_.fill(Background);
        ClearBoard();
        ColorIndex = LastColor;
        surface_.emplace(&picture_);
    }
    void cleanup() { surface_.reset(); }

    void frameAndGridLines() {
        const SurfaceBinding binding(*surface_);
        DrawBoardFrame();
        for (int y = 0; y < picture_.height(); ++y) {
            for (int x = 0; x < picture_.width(); ++x) {
                const bool inField =
                    x >= BoardOrigin && x < FieldRight && y >= BoardOrigin && y < FieldBottom;
                const QRgb expected = !inField ? Background : OnGridLine(x, y) ? Black : White;
                QVERIFY2(picture_.pixel(x, y) == expected,
                         qPrintable(QString("(%1, %2)").arg(x).arg(y)));
            }
        }
        QCOMPARE(Canvas().TakeTouched(), QRegion(15, 15, 640, 500));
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
        QCOMPARE(Canvas().TakeTouched(), QRegion(box));
        const QImage disc = picture_.copy(box);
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
        QVERIFY(picture_ != frame);
        DrawDeadCell(5, 6);
        QVERIFY(picture_ == frame);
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
        QCOMPARE(picture_.pixel(DiscBox(3, 3).center()), color);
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
        const QImage expected = picture_;
        FrameOnly();
        ColorIndex = 2;
        RecolorLiveCells();
        ColorIndex = 4;
        Canvas().TakeTouched();
        RecolorLiveCells();
        QVERIFY(picture_ == expected);
        QCOMPARE(Canvas().TakeTouched(), QRegion(DiscBox(0, 0)) + DiscBox(4, 9) + DiscBox(31, 24));
    }

    void recolorOnADeadBoardDrawsNothing() {
        const SurfaceBinding binding(*surface_);
        const QImage frame = FrameOnly();
        Canvas().TakeTouched();
        ColorIndex = 3;
        RecolorLiveCells();
        QVERIFY(picture_ == frame);
        QCOMPARE(Canvas().TakeTouched(), QRegion());
    }

    void oneByOneSinkDrawsEachReport() {
        const SurfaceBinding binding(*surface_);
        const QImage frame = FrameOnly();
        DrawOneByOne(8, 8, Live);
        QCOMPARE(picture_.pixel(DiscBox(8, 8).center()), Black);
        DrawOneByOne(8, 8, Dead);
        QVERIFY(picture_ == frame);
    }

    // A disc that already shows its colour is not drawn again, and the picture still comes out
    // exactly as if every disc were drawn: a random run against a surface that forgets before
    // every disc what its discs show, so that it draws each one.
    void skippedDiscsLeaveThePictureExact() {
        const SurfaceBinding binding(*surface_);
        QImage everyDisc(picture_.size(), QImage::Format_RGB32);
        everyDisc.fill(Background);
        BoardSurface forgetful(&everyDisc);
        const auto forget = [&forgetful] {
            for (auto& column : forgetful.Shown) {
                column.fill(BoardSurface::NotDrawn);
            }
        };
        std::mt19937 random(11);
        const auto chance = [&random](int n) { return int(random() % unsigned(n)); };
        for (int step = 0; step < 4000; ++step) {
            const int c = chance(BoardCols), r = chance(BoardRows), kind = chance(100);
            if (kind == 0) {
                ColorIndex = FirstColor + chance(LastColor);
            } else if (kind < 3) {
                ToggleCell(c, r);
            }
            const auto draw = [&] {
                if (kind < 2) {
                    DrawBoardFrame();
                } else if (kind < 4) {
                    RecolorLiveCells();
                } else {
                    DrawOneByOne(c, r, kind < 50 ? Live : Dead);
                }
            };
            draw();
            forget();
            const SurfaceBinding other(forgetful);
            draw();
            QVERIFY2(picture_ == everyDisc, qPrintable(QString("step %1").arg(step)));
        }
        // Drawn again in the colour it shows, a disc touches nothing.
        DrawLiveCell(3, 4);
        Canvas().TakeTouched();
        DrawLiveCell(3, 4);
        DrawDeadCell(9, 9);
        QCOMPARE(Canvas().TakeTouched(), QRegion());
        QCOMPARE(Canvas().Pen.Color, White); // the tools are set as a drawing would set them
        QCOMPARE(Canvas().Brush.Color, White);
    }

    // A step's discs queued and drawn row by row come out as drawn one by one in the step's
    // own order: the same picture and the same region to repaint, generation after generation
    // and across a colour change.
    void queuedStepDrawsAsTheStepDoes() {
        const SurfaceBinding binding(*surface_);
        QImage direct(picture_.size(), QImage::Format_RGB32);
        direct.fill(Background);
        BoardSurface oneByOne(&direct);
        {
            const SurfaceBinding other(oneByOne);
            DrawBoardFrame();
            oneByOne.Canvas.TakeTouched();
        }
        DrawBoardFrame();
        Canvas().TakeTouched();
        std::mt19937 random(5);
        for (auto& column : Board) {
            for (auto& cell : column) {
                cell = random() % 3 == 0 ? Live : Dead;
            }
        }
        for (int generation = 0; generation < 40; ++generation) {
            if (generation == 20) {
                ColorIndex = 2;
            }
            Cell before[BoardCols][BoardRows];
            std::copy(&Board[0][0], &Board[0][0] + BoardCols * BoardRows, &before[0][0]);
            StepBoard(QueueCell);
            DrawQueuedCells();
            std::copy(&before[0][0], &before[0][0] + BoardCols * BoardRows, &Board[0][0]);
            {
                const SurfaceBinding other(oneByOne);
                StepBoard(DrawOneByOne);
                QCOMPARE(Canvas().TakeTouched(), oneByOne.Canvas.TakeTouched());
            }
            QVERIFY2(picture_ == direct, qPrintable(QString("generation %1").arg(generation)));
        }
        DrawQueuedCells(); // nothing queued: nothing drawn
        QCOMPARE(Canvas().TakeTouched(), QRegion());
    }

    void unboundPainterDrawsNothing() {
        DrawBoardFrame();
        DrawLiveCell(0, 0);
        QCOMPARE(picture_.pixel(20, 20), Background);
    }
};

QTEST_APPLESS_MAIN(PainterTest)
#include "painter_test.moc"
