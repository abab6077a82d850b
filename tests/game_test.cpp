// The game as its handlers play it: commands, clicks and ticks, and the window around them.
#include "Desktop.h"
#include "GameFixture.h"
#include "LabelLayout.h"
#include "LiveCells.h"
#include "OffscreenMain.h"
#include "WindowIcon.h"
#include "WindowPlacement.h"
#include "WindowsWindow.h"

#include <QAction>
#include <QBackingStore>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <memory>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace {

// Runs a script of "start", "pause", "continue", "points", "reset", "tick" or "click c r".
void Play(GameFixture& game, const QStringList& script) {
    const QHash<QString, void (TForm1::*)()> commands{{"start", &TForm1::N1Click},
                                                      {"pause", &TForm1::N2Click},
                                                      {"continue", &TForm1::N3Click},
                                                      {"points", &TForm1::N4Click},
                                                      {"reset", &TForm1::N5Click}};
    TForm1& form = *game.form;
    for (const QString& step : script) {
        const QStringList words = step.split(' ');
        if (commands.contains(words[0])) {
            (form.*commands[words[0]])();
        } else if (words[0] == "tick") {
            game.Tick();
        } else if (words[0] == "click") {
            const int c = words[1].toInt(), r = words[2].toInt();
            form.FormClick(c, r);
        } else {
            QFAIL(qPrintable("no such step: " + step));
        }
    }
}

QStringList Repeat(const QString& step, int times) {
    QStringList steps;
    for (int i = 0; i < times; ++i) {
        steps << step;
    }
    return steps;
}

const QStringList Blinker{"click 4 5", "click 5 5", "click 6 5"};

// Collects what a widget is asked to paint.
struct PaintRegions : QObject {
    QRegion painted;
    int passes = 0;
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++passes;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// The window's own pixels, where the game paints; a colour that the game never paints marks
// them before a paint, to show what it covered.
constexpr QRgb Unpainted = 0xffff00ff;
QImage& WindowPixels(TForm1& form) {
    return *static_cast<QImage*>(form.backingStore()->paintDevice());
}
void MarkWindowPixels(TForm1& form) {
    WindowPixels(form).fill(Unpainted);
}
// How many of the client area's logical pixels in rect still hold the mark.
int StillMarked(TForm1& form, const QRect& rect) {
    const QImage& pixels = WindowPixels(form);
    const QRect inWindow = rect.translated(form.Client->mapTo(&form, QPoint(0, 0)));
    int marked = 0;
    for (int y = inWindow.top(); y <= inWindow.bottom(); ++y) {
        for (int x = inWindow.left(); x <= inWindow.right(); ++x) {
            marked += pixels.pixel(x, y) == Unpainted ? 1 : 0;
        }
    }
    return marked;
}

} // namespace

class GameTest : public QObject {
    Q_OBJECT

  private slots:
    // The game's state after a script: its flags, the timer, the counter and its label.
    void stateAfterScript_data() {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("timerOn");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("generation");
        QTest::addColumn<QString>("caption");

        QTest::newRow("at start") << QStringList{} << false << false << true << 1000 << 0 << "";
        QTest::newRow("ticks before the board is ready do nothing")
            << QStringList{"tick", "start", "tick"} << false << false << true << 1000 << 0 << "";
        QTest::newRow("set points prepares and stops the timer")
            << QStringList{"points"} << true << false << false << 1000 << 0 << "";
        QTest::newRow("start before set points must be chosen again")
            << QStringList{"start", "points", "continue", "tick", "tick"} << true << false << true
            << 1000 << 0 << "";
        QTest::newRow("then start runs generation 1")
            << QStringList{"start", "points", "continue", "tick", "start", "tick"} << true << true
            << true << 500 << 1 << "1";
        QTest::newRow("pause stops generations")
            << (QStringList{"points", "start", "tick", "pause"} + Repeat("tick", 3)) << true << true
            << false << 500 << 1 << "1";
        QTest::newRow("continue counts on")
            << QStringList{"points", "start", "tick", "pause", "continue", "tick"} << true << true
            << true << 500 << 2 << "2";
        QTest::newRow("reset empties the label and the count")
            << QStringList{"points", "start", "tick", "tick", "reset"} << true << true << false
            << 500 << 0 << "";
        QTest::newRow("after reset continue alone resumes from 1")
            << QStringList{"points", "start", "tick", "tick", "reset", "continue", "tick"} << true
            << true << true << 500 << 1 << "1";
        QTest::newRow("set points keeps the count")
            << (QStringList{"points", "start"} + Repeat("tick", 7) + QStringList{"points"}) << true
            << true << false << 500 << 7 << "";
        QTest::newRow("and the next generation after set points shows 8")
            << (QStringList{"points", "start"} + Repeat("tick", 7) +
                QStringList{"points", "start", "tick"})
            << true << true << true << 500 << 8 << "8";
        QTest::newRow("reset before anything prepares")
            << QStringList{"reset"} << true << false << false << 1000 << 0 << "";
        QTest::newRow("clicks are no commands")
            << (QStringList{"points"} + Blinker) << true << false << false << 1000 << 0 << "";
    }
    void stateAfterScript() {
        QFETCH(QStringList, script);
        QFETCH(bool, ready);
        QFETCH(bool, started);
        QFETCH(bool, timerOn);
        QFETCH(int, interval);
        QFETCH(int, generation);
        QFETCH(QString, caption);
        GameFixture game;
        Play(game, script);
        QCOMPARE(BoardReady, ready);
        QCOMPARE(GameStarted, started);
        QCOMPARE(game.form->Timer1->Enabled(), timerOn);
        QCOMPARE(game.form->Timer1->Ticking(), timerOn);
        QCOMPARE(game.form->Timer1->Interval(), interval);
        QCOMPARE(Generation, generation);
        QCOMPARE(game.form->Labelpok->text(), caption);
    }

    // A generation steps the board and redraws every disc; set points clears it, and a run
    // that continues on it goes on with the new board.
    void generationsDrawTheBoard() {
        GameFixture game;
        Play(game, QStringList{"points"} + Blinker + QStringList{"start", "tick"});
        QVERIFY(IsAlive(5, 4) && IsAlive(5, 5) && IsAlive(5, 6) && !IsAlive(4, 5));
        QCOMPARE(game.Disc(5, 4), Black);
        QCOMPARE(game.Disc(4, 5), White);
        Play(game, {"points"});
        QCOMPARE(game.Disc(5, 4), White);
        Play(game, {"click 0 0", "continue", "tick"});
        QVERIFY(!IsAlive(0, 0));
        QCOMPARE(Generation, 2);
        QCOMPARE(game.Disc(0, 0), White);
    }

    // A tick paints the discs that changed and the count's box straight into the window's pixels
    // before it returns, with no paint event of a widget's and none after it; not the board
    // around them, nor the caption beside the count. Within a row the repaint may join changed
    // discs across the few between them, which costs less than a rectangle more; rows without a
    // change stay.
    void tickRepaintsOnlyWhatChanged() {
        PaintRegions regions;
        GameFixture game;
        TForm1& form = *game.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Play(game, QStringList{"points"} + Blinker + QStringList{"start"});
        QCoreApplication::processEvents();
        form.Client->installEventFilter(&regions);
        MarkWindowPixels(form);
        game.Tick();
        const QImage ticked = WindowPixels(form).copy();
        QCoreApplication::processEvents();
        QCOMPARE(regions.passes, 0);
        QVERIFY(WindowPixels(form) == ticked);
        const auto box = [](int c, int r) { return UnitGeometry.DiscBox(c, r); };
        for (auto [c, r] : {std::pair{4, 5}, {6, 5}, {5, 4}, {5, 6}}) {
            QCOMPARE(StillMarked(form, box(c, r)), 0);
        }
        for (auto [c, r] : {std::pair{5, 3}, {5, 7}, {20, 20}}) {
            const QRect disc = box(c, r);
            QCOMPARE(StillMarked(form, disc), disc.width() * disc.height());
        }
        QCOMPARE(StillMarked(form, form.Labelpok->geometry()), 0);
        const QRect label = form.Label1->geometry(); // less its column under the count's box
        const QRect caption(label.topLeft(), QPoint(std::min(label.right(), form.Labelpok->x() - 1),
                                                    label.bottom()));
        QCOMPARE(StillMarked(form, caption), caption.width() * caption.height());
    }

    // What a tick paints straight into the window's pixels is what Qt's repaint of the whole area
    // paints there: with the keyboard's cursor on a cell that changes, at the screen's pixels, at
    // a fractional scale, and zoomed.
    void tickPaintsWhatARepaintPaints_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("zoom");
        QTest::newRow("1") << 1.0 << 1.0;
        QTest::newRow("1.5") << 1.5 << 1.0;
        QTest::newRow("zoom 0.8") << 1.0 << 0.8;
    }
    void tickPaintsWhatARepaintPaints() {
        QFETCH(double, ratio);
        QFETCH(double, zoom);
        GameFixture game;
        TForm1& form = *game.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.ApplyScale(ratio, zoom);
        Play(game, QStringList{"points"} + Blinker + QStringList{"start"});
        for (int step = 0; step < 4; ++step) { // the cursor onto the blinker's end, (4, 5)
            QTest::keyClick(form.Client, Qt::Key_Right);
        }
        for (int step = 0; step < 5; ++step) {
            QTest::keyClick(form.Client, Qt::Key_Down);
        }
        QVERIFY(form.Client->Cursor().Shown());
        QCOMPARE(form.Client->Cursor().Column(), 4);
        QCOMPARE(form.Client->Cursor().Row(), 5);
        QCoreApplication::processEvents();
        const QRect area(form.Client->mapTo(&form, QPoint(0, 0)), form.Client->size());
        for (int tick = 0; tick < 2; ++tick) {
            game.Tick();
            const QImage ticked = WindowPixels(form).copy(area);
            form.Client->repaint();
            QVERIFY2(WindowPixels(form).copy(area) == ticked,
                     qPrintable(QString("tick %1").arg(tick)));
        }
    }

    // What the window's own pixels show after every tick of a busy board, painted straight into
    // them a region at a time, is the board's picture: no changed disc left out of a repaint and
    // none painted wrong, at a zoom as at none.
    void windowShowsThePictureAfterEveryTick_data() {
        QTest::addColumn<double>("zoom");
        QTest::newRow("1") << 1.0;
        QTest::newRow("0.8") << 0.8;
    }
    void windowShowsThePictureAfterEveryTick() {
        QFETCH(double, zoom);
        GameFixture game;
        TForm1& form = *game.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.ApplyScale(1, zoom);
        form.N4Click();
        std::mt19937 random(25);
        for (int c = 0; c < BoardCols; ++c) {
            for (int r = 0; r < BoardRows; ++r) {
                if (random() % 3 == 0) {
                    form.FormClick(c, r);
                }
            }
        }
        form.N1Click();
        const QSize board = form.Client->Picture().size();
        for (int tick = 0; tick < 40; ++tick) {
            game.Tick();
            QCoreApplication::processEvents();
            const QRect client(form.Client->mapTo(&form, QPoint(0, 0)), board);
            const QImage shown = form.screen()
                                     ->grabWindow(form.winId(), client.x(), client.y(),
                                                  client.width(), client.height())
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32);
            const QRect above(0, 0, board.width(), form.Label1->y()); // the labels paint themselves
            QVERIFY2(shown.copy(above) == form.Client->Picture().copy(above),
                     qPrintable(QString("tick %1").arg(tick)));
        }
    }

    // The picture is the same with the keyboard focus and without: the window's activation, or
    // the focus going to the bar and back, repaints none of it.
    void focusRepaintsNothing() {
        GameFixture game;
        TForm1& form = *game.form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        Play(game, QStringList{"points"} + Blinker);
        QCoreApplication::processEvents();
        PaintRegions regions;
        form.Client->installEventFilter(&regions);
        for (QWidget* next : std::initializer_list<QWidget*>{form.MainMenu1, form.Client}) {
            next->setFocus();
            QTRY_VERIFY(next->hasFocus());
        }
        QCoreApplication::processEvents();
        QVERIFY2(regions.painted.isEmpty(),
                 qPrintable(QString("painted %1 rectangles").arg(regions.painted.rectCount())));
    }

    // Only on Windows' own platform is a window's id a window handle. On another (offscreen, as
    // here, minimal or VNC) the id is a count, which Windows would take for the handle of some
    // other window, of this process or another, and tell of its frame or restyle it.
    void windowsIsAskedOnlyOfItsOwnWindows() {
        std::vector<std::unique_ptr<QWindow>> windows;
        for (int made = 0; made < 200; ++made) { // past the handles that Windows has made
            windows.push_back(std::make_unique<QWindow>());
            windows.back()->create();
        }
        for (const std::unique_ptr<QWindow>& window : windows) {
            QVERIFY2(!WindowsWindow::Of(*window), qPrintable(QString::number(window->winId())));
        }
    }

    // Windows always has its desktop: the check before the application says nothing, whatever
    // the variables that name X11 and Wayland displays say, and the game goes on to its window.
    void displayCheckSaysNothingOnWindows_data() {
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("wayland");
        QTest::newRow("neither set") << QByteArray() << QByteArray();
        QTest::newRow("an X display with no server") << QByteArray(":97") << QByteArray();
        QTest::newRow("a compositor that is not there") << QByteArray() << QByteArray("none");
    }
    void displayCheckSaysNothingOnWindows() {
        if (!RunsOnWindows()) {
            QSKIP("the Windows build's check; compositor_test and setup_test check the others");
        }
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, wayland);
        // The application exists already: the variables are the check's alone, and come back.
        std::vector<std::pair<const char*, std::optional<QByteArray>>> before;
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
            before.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                                      : std::nullopt);
        }
        const auto restore = qScopeGuard([&before] {
            for (const auto& [name, value] : before) {
                value ? qputenv(name, *value) : qunsetenv(name);
            }
        });
        const auto set = [](const char* name, const QByteArray& value) {
            value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
        };
        set("QT_QPA_PLATFORM", {}); // Qt's own choice, as when the user names none
        set("DISPLAY", display);
        set("WAYLAND_DISPLAY", wayland);
        QCOMPARE(QString::fromStdString(Desktop::ChooseDisplay()), QString());
    }

    void emptyBoardStillCounts() {
        GameFixture game;
        Play(game, {"points", "start", "tick"});
        QCOMPARE(game.form->Labelpok->text(), "1");
        QCOMPARE(game.Disc(31, 24), White);
    }

    // Window positions of the client area: the board starts at (15, 15) and is 640 x 500.
    void clickMapsToTheCellUnderThePointer_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("c"); // -1: no cell
        QTest::addColumn<int>("r");
        QTest::newRow("on the frame's left line") << QPoint(15, 100) << -1 << -1;
        QTest::newRow("on the frame's top line") << QPoint(100, 15) << -1 << -1;
        QTest::newRow("first pixel inside") << QPoint(16, 16) << 0 << 0;
        QTest::newRow("last pixel of the first cell") << QPoint(34, 34) << 0 << 0;
        QTest::newRow("on a grid line: the next cell") << QPoint(35, 35) << 1 << 1;
        QTest::newRow("last column") << QPoint(654, 100) << 31 << 4;
        QTest::newRow("past the last column") << QPoint(655, 100) << -1 << -1;
        QTest::newRow("last row") << QPoint(100, 514) << 4 << 24;
        QTest::newRow("past the last row") << QPoint(100, 515) << -1 << -1;
        QTest::newRow("left of the board") << QPoint(3, 100) << -1 << -1;
        QTest::newRow("on the labels") << QPoint(250, 530) << -1 << -1;
    }
    void clickMapsToTheCellUnderThePointer() {
        QFETCH(QPoint, at);
        QFETCH(int, c);
        QFETCH(int, r);
        GameFixture game;
        game.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(game.form.get()));
        game.form->N4Click();
        const QImage before = game.form->Client->Picture();
        game.SendClick(at);
        if (c < 0) {
            QVERIFY(game.form->Client->Picture() == before);
            return;
        }
        QVERIFY(IsAlive(c, r));
        QCOMPARE(game.Disc(c, r), Black);
        game.SendClick(at);
        QVERIFY(!IsAlive(c, r));
        QVERIFY(game.form->Client->Picture() == before);
    }

    void clicksBeforeTheBoardIsReadyDoNothing() {
        GameFixture game;
        const QImage before = game.form->Client->Picture();
        game.SendClick(QPoint(100, 100));
        QVERIFY(!IsAlive(4, 4));
        QVERIFY(game.form->Client->Picture() == before);
    }

    // Mouse input as the window system delivers it, through the window: left button only, press
    // and release both on the client area, and a double click toggles once.
    void mouseClicksOnTheClientArea() {
        GameFixture game;
        game.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(game.form.get()));
        game.form->N4Click();
        QWindow* window = game.form->windowHandle();
        const QPoint at = CellCentre(3, 2), cell = game.InWindow(at);
        game.Click(at);
        QVERIFY(IsAlive(3, 2));
        game.Click(at, Qt::RightButton);
        QVERIFY(IsAlive(3, 2));
        QTest::mouseDClick(window, Qt::LeftButton, {}, cell);
        QVERIFY(!IsAlive(3, 2));
        QTest::mousePress(window, Qt::LeftButton, {}, cell);
        QTest::mouseRelease(window, Qt::LeftButton, {}, cell + QPoint(0, -300)); // on the bar
        QVERIFY(!IsAlive(3, 2));
    }

    // A click's logical position, fractions and all, becomes the picture's pixel under it, and
    // the board's geometry at the picture's scale finds the cell: the one its position falls in,
    // floored. On a scaled screen the pointer stands between logical pixels, and the event's own
    // position() arrives rounded, so a cell's last device pixel would round into the next cell.
    // At 1.5 cell 1 spans pixels 53..82, logical 35.33..55.33.
    void clicksFindTheCellUnderThem_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("at");  // logical client pixels
        QTest::addColumn<QPoint>("cell"); // (-1, -1): no cell
        const QPoint none(-1, -1);
        QTest::newRow("last half pixel of the first cell")
            << 1.0 << 1.0 << QPointF(34.5, 34.5) << QPoint(0, 0);
        QTest::newRow("a third into the grid line")
            << 1.0 << 1.0 << QPointF(35.33, 54.67) << QPoint(1, 1);
        QTest::newRow("last half pixel of the board")
            << 1.0 << 1.0 << QPointF(654.5, 514.5) << QPoint(31, 24);
        QTest::newRow("half a pixel on the frame line")
            << 1.0 << 1.0 << QPointF(15.5, 100.0) << none;
        QTest::newRow("1.5, first pixel") << 1.5 << 1.0 << QPointF(35.34, 35.34) << QPoint(1, 1);
        QTest::newRow("1.5, last pixel") << 1.5 << 1.0 << QPointF(55.3, 55.3) << QPoint(1, 1);
        QTest::newRow("1.5, next cell") << 1.5 << 1.0 << QPointF(55.34, 35.5) << QPoint(2, 1);
        QTest::newRow("2, last cell") << 2.0 << 1.0 << QPointF(654.9, 514.9) << QPoint(31, 24);
        QTest::newRow("zoom 0.8") << 1.0 << 0.8 << QPointF(27.9, 44.0) << QPoint(0, 2);
    }
    void clicksFindTheCellUnderThem() {
        QFETCH(double, ratio);
        QFETCH(double, zoom);
        QFETCH(QPointF, at);
        QFETCH(QPoint, cell);
        GameFixture game;
        TForm1& form = *game.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Client->SetScale(ratio, zoom);
        form.N4Click();
        game.SendClick(at);
        QCOMPARE(LiveCells(), cell.x() < 0 ? QList<QPoint>{} : QList<QPoint>{cell});
        // The picture is the screen's pixels, and its disc is the geometry's.
        const ClientArea* client = form.Client;
        QCOMPARE(client->Picture().width(),
                 qCeil(qRound(TForm1::ClientSize.width() * zoom) * ratio));
        if (cell.x() >= 0) {
            const BoardGeometry geometry = BoardGeometry::At(ratio * zoom);
            QCOMPARE(client->Picture().pixel(geometry.DiscBox(cell.x(), cell.y()).center()), Black);
        }
    }

    // A colour command sets the colour and repaints the live discs in any state; dead discs
    // stay white and later discs take the new colour.
    void colourCommandsInEveryState_data() {
        QTest::addColumn<QStringList>("script");
        QTest::newRow("not prepared") << QStringList{};
        QTest::newRow("prepared") << (QStringList{"points"} + Blinker);
        QTest::newRow("running") << (QStringList{"points"} + Blinker +
                                     QStringList{"start", "tick"});
        QTest::newRow("paused") << (QStringList{"points"} + Blinker +
                                    QStringList{"start", "tick", "pause"});
    }
    void colourCommandsInEveryState() {
        QFETCH(QStringList, script);
        GameFixture game;
        Play(game, script);
        TForm1& form = *game.form;
        const std::pair<void (TForm1::*)(), int> commands[] = {{&TForm1::N8Click, 1},
                                                               {&TForm1::N9Click, 2},
                                                               {&TForm1::N10Click, 3},
                                                               {&TForm1::N11Click, 4},
                                                               {&TForm1::N12Click, 5}};
        for (auto [handler, index] : commands) {
            const QImage before = form.Client->Picture();
            (form.*handler)();
            QCOMPARE(ColorIndex, index);
            const QImage after = form.Client->Picture();
            for (int c = 0; c < BoardCols; ++c) {
                for (int r = 0; r < BoardRows; ++r) {
                    const QRgb expected =
                        IsAlive(c, r) ? CellPalette[index - 1] : before.pixel(CellCentre(c, r));
                    QCOMPARE(GameFixture::Disc(after, c, r), expected);
                }
            }
        }
        form.N9Click();
        Play(game, {"points", "click 9 9"});
        QCOMPARE(game.Disc(9, 9), CellPalette[1]);
    }

    // With no timer to be had, the user sees the error and the command stops where it failed.
    void failedTimerStartShowsTheError() {
        GameFixture game;
        TForm1& form = *game.form;
        form.N4Click();
        form.Timer1->SimulateNoTimersLeft(true);
        form.N1Click();
        auto* box = form.findChild<QMessageBox*>();
        QVERIFY(box != nullptr);
        QCOMPARE(box->text(), "Not enough timers available.");
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QVERIFY(!GameStarted);
        QVERIFY(form.Timer1->Enabled() && !form.Timer1->Ticking());
        box->close();
        // Once timers are back, only pause and a new start get it ticking.
        form.Timer1->SimulateNoTimersLeft(false);
        form.N1Click();
        QVERIFY(GameStarted && !form.Timer1->Ticking());
        form.N2Click();
        form.N1Click();
        QVERIFY(form.Timer1->Ticking());
    }

    void failedChangeOfIntervalComesAfterTheGeneration() {
        GameFixture game;
        TForm1& form = *game.form;
        Play(game, {"points", "start"});
        form.Timer1->SimulateNoTimersLeft(true);
        game.Tick();
        QCOMPARE(Generation, 1);
        QCOMPARE(form.Labelpok->text(), "1");
        QVERIFY(form.findChild<QMessageBox*>() != nullptr);
        QVERIFY(form.Timer1->Enabled() && !form.Timer1->Ticking());
        form.Timer1->SimulateNoTimersLeft(false);
        form.N3Click(); // already enabled: nothing changes
        QVERIFY(!form.Timer1->Ticking());
        form.N2Click();
        form.N3Click();
        QVERIFY(form.Timer1->Ticking());
        QCOMPARE(form.Timer1->Interval(), 500);
    }

    // ---- The window ----

    // The window's size and colour, which the other suites and the benchmarks take from TForm1,
    // held here to their values as the shown window has them.
    void windowAndClientArea() {
        GameFixture game;
        TForm1& form = *game.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), "Form1");
        QCOMPARE(form.Client->size(), QSize(677, 545));
        QCOMPARE(form.Client->size(), TForm1::ClientSize);
        QCOMPARE(form.Client->geometry().top(), form.MainMenu1->geometry().bottom() + 1);
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(form.Client->Picture().pixel(300, 300), TForm1::SkyBlue);
        // Right after start nothing is drawn but the background and the caption.
        const QImage shown = form.Client->grab().toImage();
        QCOMPARE(shown.pixel(20, 20), qRgb(166, 202, 240));
        QCOMPARE(shown.pixel(20, 20), TForm1::SkyBlue);
        QCOMPARE(shown.pixel(600, 500), TForm1::SkyBlue);
    }

    void menuBarCaptionsAndOrder() {
        GameFixture game;
        TForm1& form = *game.form;
        const QList<QAction*> bar = form.MainMenu1->actions();
        const QStringList captions{"    Начать игру   ",
                                   "   Пауза    ",
                                   "   Продолжить жизнь   ",
                                   "    Задать точки    ",
                                   "   Сбросить  ",
                                   "   Изменить цвет   ",
                                   "  Выход"};
        QCOMPARE(bar.size(), captions.size());
        for (int i = 0; i < bar.size(); ++i) {
            QCOMPARE(bar[i]->text(), captions[i]);
            QVERIFY(bar[i]->shortcut().isEmpty());
            QVERIFY(!bar[i]->isCheckable() && bar[i]->icon().isNull());
        }
        QCOMPARE(bar[5], form.N7->menuAction());
        const QList<QAction*> colours = form.N7->actions();
        QCOMPARE(colours, (QList<QAction*>{form.N8, form.N9, form.N10, form.N11, form.N12}));
        const QStringList names{"Красный", "Синий", "Желтый", "Зеленый", "Черный"};
        for (int i = 0; i < colours.size(); ++i) {
            QCOMPARE(colours[i]->text(), names[i]);
            QVERIFY(colours[i]->shortcut().isEmpty() && !colours[i]->isCheckable());
        }
    }

    // At any desktop font size all seven items stand in the bar itself, none behind the
    // overflow button, left to right. The bar keeps the desktop's font where narrower padding
    // makes room, and measures itself again when that font changes; the drop-down keeps the
    // desktop's font and room for its captions.
    void everyMenuItemIsVisible_data() {
        QTest::addColumn<int>("pixels"); // the desktop's font size
        QTest::addColumn<bool>("keepsFont");
        QTest::newRow("small") << 9 << true;
        QTest::newRow("10 px") << 10 << true;
        QTest::newRow("large") << 16 << false;
        QTest::newRow("very large") << 24 << false;
    }
    void everyMenuItemIsVisible() {
        QFETCH(int, pixels);
        QFETCH(bool, keepsFont);
        const QFont desktop = QApplication::font();
        const auto restore = qScopeGuard([&desktop] { QApplication::setFont(desktop); });
        GameFixture game;
        TForm1& form = *game.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QFont font = desktop;
        font.setPixelSize(pixels);
        QApplication::setFont(font); // after the window exists: it must fit itself again
        QCoreApplication::processEvents();
        QCOMPARE(QFontInfo(form.MainMenu1->font()).pixelSize() == pixels, keepsFont);
        const QToolButton* overflow = form.MainMenu1->findChild<QToolButton*>();
        QVERIFY(overflow == nullptr || !overflow->isVisible());
        int right = 0;
        for (QAction* item : form.MainMenu1->actions()) {
            const QRect place = form.MainMenu1->actionGeometry(item);
            QVERIFY2(!place.isEmpty() && form.MainMenu1->rect().contains(place),
                     qPrintable(item->text()));
            QVERIFY(place.left() >= right);
            right = place.right();
        }
        QCOMPARE(QFontInfo(form.N7->font()).pixelSize(), pixels);
        form.N7->popup(form.mapToGlobal(QPoint(0, 0)));
        const auto close = qScopeGuard([&form] { form.N7->hide(); });
        for (QAction* colour : form.N7->actions()) {
            QVERIFY2(form.N7->actionGeometry(colour).width() >
                         form.N7->fontMetrics().horizontalAdvance(colour->text()) + pixels,
                     qPrintable(colour->text()));
        }
    }

    // A new application style reaches the bar, which keeps its keyboard access and its fit.
    void menuBarFollowsTheApplicationStyle() {
        const QString desktop = QApplication::style()->name();
        const auto restore = qScopeGuard([&desktop] { QApplication::setStyle(desktop); });
        GameFixture game;
        TForm1& form = *game.form;
        QApplication::setStyle("windows");
        const auto* style = qobject_cast<const QProxyStyle*>(form.MainMenu1->style());
        QVERIFY(style != nullptr);
        QCOMPARE(style->baseStyle()->name(), QApplication::style()->name());
        QVERIFY(style->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, form.MainMenu1));
        QVERIFY(form.MainMenu1->sizeHint().width() <= TForm1::ClientSize.width());
    }

    // Clicking an item in the bar runs its command at once, without a drop-down.
    void clickingABarItemRunsItsCommand() {
        GameFixture game;
        TForm1& form = *game.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.MainMenu1, Qt::LeftButton, {},
                          form.MainMenu1->actionGeometry(form.N4).center());
        QVERIFY(BoardReady);
        QVERIFY(!form.Timer1->Enabled());
        QTest::mouseClick(form.MainMenu1, Qt::LeftButton, {},
                          form.MainMenu1->actionGeometry(form.N1).center());
        QVERIFY(GameStarted);
        form.N10->trigger();
        QCOMPARE(ColorIndex, 3);
    }

    void labels() {
        GameFixture game;
        TForm1& form = *game.form;
        QCOMPARE(form.Label1->text(), "Поколение:");
        QCOMPARE(form.Label1->pos(), QPoint(224, 520));
        if (RunsOnWindows()) {
            // FreeType on Windows hints the caption's advances to whole pixels: a pixel wider.
            QCOMPARE(form.Labelpok->y(), 520);
            QVERIFY(std::abs(form.Labelpok->x() - 320) <= 1);
        } else {
            QCOMPARE(form.Labelpok->pos(), QPoint(320, 520));
        }
        QCOMPARE(form.Labelpok->text(), "");
        for (QLabel* label : {form.Label1, form.Labelpok}) {
            QCOMPARE(label->parentWidget(), form.Client);
            // Both by the name of the one serif that Times New Roman stands for here.
            QCOMPARE(label->font().family(), QFontInfo(QFont("Times New Roman")).family());
            QCOMPARE(label->font().pixelSize(), 20);
            // Drawn in a serif of the same metrics where Times New Roman itself is missing.
            QVERIFY2(QFontInfo(label->font())
                         .family()
                         .contains(QRegularExpression("Times New Roman|Liberation Serif")),
                     qPrintable(QFontInfo(label->font()).family()));
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
        }
        QVERIFY(form.Label1->font().italic());
        QVERIFY(!form.Labelpok->font().italic());
        QCOMPARE(form.Label1->size(), form.Label1->sizeHint());
        QVERIFY(form.Labelpok->size().isEmpty()); // no count yet, and no room taken
        Play(game, {"points", "start", "tick"});
        QCOMPARE(form.Labelpok->size(), form.Labelpok->sizeHint());
        QVERIFY(form.Labelpok->width() > 0);
        // Measured only when the count gains or loses a character, and sized to it all the same.
        for (int count : {1, 7, 8, 9, 10, 11, 18, 88, 99, 100, 111, 1000, -5, 0}) {
            Generation = count;
            game.Tick();
            QCOMPARE(form.Labelpok->size(), form.Labelpok->sizeHint());
        }
        Play(game, {"points"});
        QVERIFY(form.Labelpok->size().isEmpty());
    }

    // The count draws its digits from a layout made once for its font: the client area shows in
    // the count's box pixel for pixel what a plain label made at that zoom shows, and the box is
    // the label's size, at every zoom in turn and on a screen of more pixels, kerning and all;
    // text that is not all digits is drawn the plain label's way.
    void countShowsWhatAPlainLabelShows_data() {
        QTest::addColumn<double>("ratio"); // the screen's pixels to a logical one
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.25") << 1.25;
        QTest::newRow("2") << 2.0;
    }
    void countShowsWhatAPlainLabelShows() {
        QFETCH(double, ratio);
        GameFixture game;
        TForm1& form = *game.form;
        const auto picture = [ratio](QLabel& label) {
            QImage image((QSizeF(label.size()) * ratio).toSize(), QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            label.render(&image);
            return image;
        };
        const auto shown = [ratio, &form] {
            const QRect box = form.Labelpok->geometry();
            QImage image((QSizeF(box.size()) * ratio).toSize(), QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            form.Client->render(&image, QPoint(), QRegion(box));
            return image;
        };
        for (double zoom : {1.0, 0.9, 0.5, 1.5, 0.75}) {
            LabelLayout::Place(form.Label1, form.Labelpok, zoom);
            QLabel caption("Поколение:"), plain; // made at this zoom, the count's from before
            LabelLayout::Style(&caption, &plain, TForm1::SkyBlue);
            LabelLayout::Place(&caption, &plain, zoom);
            for (const char* count : {"1", "7", "10", "11", "47", "111", "2026", "1234567890",
                                      "2147483647", "-2147483648", "1 2"}) {
                LabelLayout::ShowCount(form.Labelpok, count);
                LabelLayout::ShowCount(&plain, count);
                const QString where = QString("%1 at a zoom of %2").arg(count).arg(zoom);
                QVERIFY2(form.Labelpok->size() == plain.size(), qPrintable(where));
                QVERIFY2(shown() == picture(plain), qPrintable(where));
            }
        }
    }

    // A serif wider than Times New Roman moves the count right, so it never covers the caption.
    void countStandsAfterAWiderCaption() {
        QFont::insertSubstitution("Times New Roman", "DejaVu Serif");
        QFont::insertSubstitution("Times New Roman Wide", "DejaVu Serif");
        const auto restore = qScopeGuard([] {
            QFont::removeSubstitutions("Times New Roman");
            QFont::removeSubstitutions("Times New Roman Wide");
        });
        QFont wide("Times New Roman Wide");
        wide.setPixelSize(20);
        wide.setItalic(true);
        if (!QFontInfo(wide).family().contains("DejaVu Serif")) {
            QSKIP("DejaVu Serif is not installed");
        }
        GameFixture game;
        TForm1& form = *game.form;
        const int captionEnd =
            form.Label1->x() + form.Label1->fontMetrics().horizontalAdvance(form.Label1->text());
        QVERIFY2(captionEnd > 320, qPrintable(QFontInfo(form.Label1->font()).family()));
        QCOMPARE(form.Labelpok->pos(), QPoint(captionEnd, 520));
    }

    // Under a dark desktop theme the labels keep black text on the sky blue.
    void labelsStayLegibleUnderADarkTheme() {
        const QPalette light = QApplication::palette();
        QPalette dark = light;
        dark.setColor(QPalette::WindowText, QColor(238, 238, 236));
        dark.setColor(QPalette::Window, QColor(53, 53, 53));
        QApplication::setPalette(dark);
        const auto restore = qScopeGuard([&light] { QApplication::setPalette(light); });
        GameFixture game;
        TForm1& form = *game.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage caption = form.Label1->grab().toImage();
        int darkest = 255;
        for (int y = 0; y < caption.height(); ++y) {
            for (int x = 0; x < caption.width(); ++x) {
                darkest = std::min(darkest, qGray(caption.pixel(x, y)));
            }
        }
        QVERIFY2(darkest < 64, qPrintable(QString("darkest grey %1").arg(darkest)));
        QCOMPARE(form.Labelpok->palette().color(QPalette::WindowText), QColor(Qt::black));
        // The count stands on the sky blue, under any theme.
        form.N4Click();
        form.N1Click();
        game.Tick();
        const QImage count = form.Client->grab(form.Labelpok->geometry())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        QVERIFY(count.width() > 2);
        for (QPoint corner :
             {QPoint(0, 0), QPoint(count.width() - 1, 0), QPoint(0, count.height() - 1),
              QPoint(count.width() - 1, count.height() - 1)}) {
            QCOMPARE(count.pixel(corner), TForm1::SkyBlue);
        }
    }

    // Made larger from outside, the window keeps the board at the top left and shows the sky
    // blue everywhere beyond it, and clicks still find their cells.
    void largerWindowShowsBackgroundBeyondTheBoard() {
        GameFixture game;
        TForm1& form = *game.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.N4Click();
        // What a window manager's forced size does to the widget: the constraint is not asked.
        form.layout()->setSizeConstraint(QLayout::SetNoConstraint);
        form.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        form.resize(1000, 800);
        QTRY_COMPARE(form.size(), QSize(1000, 800));
        const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int top = form.Client->y();
        for (QPoint at : {QPoint(700, top + 100), QPoint(990, 790), QPoint(100, top + 600),
                          QPoint(680, top + 10)}) {
            QCOMPARE(shown.pixel(at), TForm1::SkyBlue);
        }
        QCOMPARE(shown.pixel(15, top + 15), Black);
        game.Click(QPoint(BoardOrigin + 25, BoardOrigin + 45));
        QVERIFY(IsAlive(1, 2));
    }

    // The frame's corner stays at (523, 373) where the whole frame fits the screen's free area,
    // else moves left and up just enough, never past the area's corner. Logical pixels: a
    // 1600 x 1200 screen at a scale of 2 is 800 x 600.
    void frameCornerOnScreensOfEverySize_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QPoint>("corner");
        const QSize frame(679, 587);
        QTest::newRow("1280 x 1024: fits") << QRect(0, 0, 1280, 1024) << frame << QPoint(523, 373);
        QTest::newRow("exactly fits")
            << QRect(0, 0, 523 + 679, 373 + 587) << frame << QPoint(523, 373);
        QTest::newRow("one pixel short")
            << QRect(0, 0, 523 + 678, 373 + 586) << frame << QPoint(522, 372);
        QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << frame << QPoint(345, 181);
        QTest::newRow("800 x 600") << QRect(0, 0, 800, 600) << frame << QPoint(121, 13);
        QTest::newRow("1600 x 1200 at scale 2")
            << QRect(0, 0, 800, 600) << frame << QPoint(121, 13);
        QTest::newRow("smaller than the window") << QRect(0, 0, 640, 480) << frame << QPoint(0, 0);
        QTest::newRow("a panel on top") << QRect(0, 32, 1024, 736) << frame << QPoint(345, 181);
        QTest::newRow("a panel at the left, screen too small")
            << QRect(48, 0, 592, 480) << frame << QPoint(48, 0);
        QTest::newRow("a second screen to the right")
            << QRect(1920, 0, 1024, 768) << frame << QPoint(1920, 181);
    }
    void frameCornerOnScreensOfEverySize() {
        QFETCH(QRect, available);
        QFETCH(QSize, frame);
        QFETCH(QPoint, corner);
        QCOMPARE(WindowPlacement::FrameCorner(TForm1::OuterCorner, available, frame), corner);
    }

    // Fitted again on a changed screen, a frame where the user put it moves left and up only as
    // far as it must to lie on the free area, and not at all where it still does.
    void refitKeepsTheFrameWhereItCan_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QPoint>("kept");
        const QRect screen(0, 0, 1024, 768); // room for the frame's corner up to (345, 181)
        QTest::newRow("still fits") << screen << QPoint(200, 150) << QPoint(200, 150);
        QTest::newRow("past the right") << screen << QPoint(400, 100) << QPoint(345, 100);
        QTest::newRow("past the bottom") << screen << QPoint(10, 300) << QPoint(10, 181);
        QTest::newRow("past both") << screen << QPoint(900, 700) << QPoint(345, 181);
        QTest::newRow("further right than its own corner")
            << QRect(0, 0, 1250, 1024) << QPoint(600, 373) << QPoint(571, 373);
        QTest::newRow("left of a panel: never moved right")
            << QRect(48, 0, 976, 768) << QPoint(20, 50) << QPoint(20, 50);
        QTest::newRow("larger than the area: its corner")
            << QRect(0, 0, 640, 480) << QPoint(100, 50) << QPoint(0, 0);
    }
    void refitKeepsTheFrameWhereItCan() {
        QFETCH(QRect, available);
        QFETCH(QPoint, at);
        QFETCH(QPoint, kept);
        QCOMPARE(WindowPlacement::KeptOnScreen(available, QRect(at, QSize(679, 587))), kept);
    }

    // The frame's corner, worked out in the screen's pixels, back in logical pixels: the point
    // that Qt's rounding takes there, else the nearest one left and up of it, so that the frame
    // never ends past the screen's edge; but never left or up of the free area's corner.
    void logicalPointOfAScreenPixel_data() {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPoint>("least");
        QTest::addColumn<QPoint>("logical");
        const QPoint none(0, 0);
        QTest::newRow("scale 1") << QPoint(523, 373) << none << 1.0 << none << QPoint(523, 373);
        QTest::newRow("scale 2, exact") << QPoint(130, 6) << none << 2.0 << none << QPoint(65, 3);
        QTest::newRow("scale 2, between") << QPoint(131, 7) << none << 2.0 << none << QPoint(65, 3);
        // 263 would land at 657.5, rounded to 658: a pixel past where the frame fits.
        QTest::newRow("scale 2.5, 657 x 6")
            << QPoint(657, 6) << none << 2.5 << none << QPoint(262, 2);
        QTest::newRow("scale 2.5, 658 x 8")
            << QPoint(658, 8) << none << 2.5 << none << QPoint(263, 3);
        QTest::newRow("scale 3, 659 x 2")
            << QPoint(659, 2) << none << 3.0 << none << QPoint(219, 0);
        QTest::newRow("scale 1.75, 523 x 3")
            << QPoint(523, 3) << none << 1.75 << none << QPoint(299, 1);
        // A panel 27 pixels high: 10 would land at 25, on the panel.
        QTest::newRow("scale 2.5, below a panel")
            << QPoint(100, 27) << none << 2.5 << QPoint(0, 27) << QPoint(40, 11);
        QTest::newRow("scale 2, second screen") << QPoint(1920 + 131, 7) << QPoint(1920, 0) << 2.0
                                                << QPoint(1920, 0) << QPoint(1920 + 65, 3);
    }
    void logicalPointOfAScreenPixel() {
        QFETCH(QPoint, pixel);
        QFETCH(QPoint, origin);
        QFETCH(double, scale);
        QFETCH(QPoint, least);
        QFETCH(QPoint, logical);
        QCOMPARE(WindowPlacement::LogicalPoint(pixel, origin, scale, least), logical);
    }

    // The zoom that shrinks the window into a free area too small for its frame: the tighter of
    // the two directions, and 1 wherever the frame fits as it is.
    void zoomToFitTheFreeArea_data() {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<double>("zoom");
        const QSize margins(2, 21), natural(677, 567);
        QTest::newRow("fits") << QSize(1280, 1024) << 1.0;
        QTest::newRow("exactly fits") << natural + margins << 1.0;
        QTest::newRow("800 x 560") << QSize(800, 560) << (560.0 - 21) / 567;
        QTest::newRow("640 x 480") << QSize(640, 480) << (480.0 - 21) / 567;
        QTest::newRow("narrow") << QSize(400, 1000) << (400.0 - 2) / 677;
    }
    void zoomToFitTheFreeArea() {
        QFETCH(QSize, available);
        QFETCH(double, zoom);
        QCOMPARE(WindowPlacement::ZoomToFit(available, QSize(2, 21), QSize(677, 567)), zoom);
    }

    // Zoomed down to fit a small screen, the labels shrink and move with the board, each place
    // rounded to the nearest pixel.
    void labelsFollowTheZoom_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QPoint>("caption");
        QTest::addColumn<int>("countFrom"); // the count's least x, after the caption
        QTest::addColumn<int>("pixels");    // the labels' font
        QTest::newRow("0.5") << 0.5 << QSize(339, 273) << QPoint(112, 260) << 160 << 10;
        // 224 and 520 times 0.9 are 201.6 and 468: the caption at 202.
        QTest::newRow("0.9") << 0.9 << QSize(609, 491) << QPoint(202, 468) << 288 << 18;
    }
    void labelsFollowTheZoom() {
        QFETCH(double, zoom);
        QFETCH(QSize, client);
        QFETCH(QPoint, caption);
        QFETCH(int, countFrom);
        QFETCH(int, pixels);
        GameFixture game;
        TForm1& form = *game.form;
        form.ApplyScale(1, zoom);
        Play(game, {"points", "start", "tick"});
        QCOMPARE(form.Client->sizeHint(), client);
        QCOMPARE(form.Label1->pos(), caption);
        QCOMPARE(form.Label1->size(), form.Label1->sizeHint());
        QCOMPARE(form.Labelpok->y(), caption.y());
        QVERIFY(form.Labelpok->x() >= countFrom &&
                form.Labelpok->x() >=
                    form.Label1->x() +
                        form.Label1->fontMetrics().horizontalAdvance(form.Label1->text()));
        for (QLabel* label : {form.Label1, form.Labelpok}) {
            QCOMPARE(label->font().pixelSize(), pixels);
        }
        QCOMPARE(form.Labelpok->size(), form.Labelpok->sizeHint());
    }

    // Zoomed down, the bar's font shrinks with the window and all seven items stand in the bar,
    // whatever the desktop's font: one that the zoom takes below the smallest size too, which is
    // one of fewer logical pixels on a scaled screen.
    void menuBarFitsAZoomedWindow_data() {
        QTest::addColumn<int>("pixels"); // the desktop's font size
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("ratio"); // the screen's pixels to a logical one
        QTest::newRow("6 px at 0.6") << 6 << 0.6 << 1.0;
        QTest::newRow("9 px at 0.6") << 9 << 0.6 << 1.0;
        QTest::newRow("10 px at 0.5, scale 2") << 10 << 0.5 << 2.0;
        QTest::newRow("16 px at 0.4, scale 3") << 16 << 0.4 << 3.0;
        QTest::newRow("13 px at 0.8") << 13 << 0.8 << 1.0;
    }
    void menuBarFitsAZoomedWindow() {
        QFETCH(int, pixels);
        QFETCH(double, zoom);
        QFETCH(double, ratio);
        const QFont desktop = QApplication::font();
        const auto restore = qScopeGuard([&desktop] { QApplication::setFont(desktop); });
        QFont font = desktop;
        font.setPixelSize(pixels);
        QApplication::setFont(font);
        GameFixture game;
        TForm1& form = *game.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.ApplyScale(ratio, zoom);
        QCoreApplication::processEvents();
        const int width = form.Client->sizeHint().width();
        QVERIFY2(
            form.MainMenu1->sizeHint().width() <= width,
            qPrintable(
                QString("bar %1 wide in %2").arg(form.MainMenu1->sizeHint().width()).arg(width)));
        QVERIFY(QFontInfo(form.MainMenu1->font()).pixelSize() <=
                std::max(6, qRound(pixels * zoom)));
        QTRY_COMPARE(form.MainMenu1->width(), width);
        for (QAction* item : form.MainMenu1->actions()) {
            const QRect place = form.MainMenu1->actionGeometry(item);
            QVERIFY2(!place.isEmpty() && form.MainMenu1->rect().contains(place),
                     qPrintable(item->text()));
        }
    }

    // At a fractional scale a disc's box seldom starts or ends on a whole logical pixel: the
    // repaint covers every logical pixel that holds a pixel of it, or a part of one, widened,
    // never rounded.
    void repaintCoversTheDiscAtAnyScale_data() {
        QTest::addColumn<double>("ratio");
        QTest::newRow("1.25") << 1.25;
        QTest::newRow("1.33") << 1.33;
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("1.75") << 1.75;
        QTest::newRow("2.21") << 2.21; // a disc's right and bottom edges just past a pixel
        QTest::newRow("2.5") << 2.5;
    }
    void repaintCoversTheDiscAtAnyScale() {
        QFETCH(double, ratio);
        GameFixture game;
        TForm1& form = *game.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.ApplyScale(ratio, 1);
        form.N4Click();
        QCoreApplication::processEvents();
        const BoardGeometry& geometry = form.Client->Geometry();
        for (auto [c, r] : {std::pair{0, 0}, {7, 3}, {13, 11}, {31, 24}}) {
            MarkWindowPixels(form);
            const QRect box = geometry.DiscBox(c, r); // the picture's pixels
            form.FormClick(c, r);
            // The logical pixels where the box's corner pixels start and end: at a scale such
            // as 2.21 the last pixel reaches into the next logical one.
            const auto first = [ratio](int pixel) { return qFloor(pixel / ratio); };
            const auto last = [ratio](int pixel) { return qCeil((pixel + 1) / ratio) - 1; };
            const int xs[] = {first(box.left()), first(box.right()), last(box.right())};
            const int ys[] = {first(box.top()), first(box.bottom()), last(box.bottom())};
            for (const int x : xs) {
                for (const int y : ys) {
                    QVERIFY2(StillMarked(form, QRect(x, y, 1, 1)) == 0,
                             qPrintable(QString("cell %1, %2: logical pixel %3, %4 not repainted")
                                            .arg(c)
                                            .arg(r)
                                            .arg(x)
                                            .arg(y)));
                }
            }
        }
    }

    // The icon is decoded and set once, after the first paint and not inside it, however often the
    // window paints.
    void iconIsSetOnceAfterTheFirstPaint() {
        // A window system may report one setting more than once: each icon made is counted once.
        struct IconChanges : QObject {
            QSet<qint64> icons;
            bool eventFilter(QObject* watched, QEvent* event) override {
                const QIcon icon = static_cast<QWidget*>(watched)->windowIcon();
                if (event->type() == QEvent::WindowIconChange && !icon.isNull()) {
                    icons.insert(icon.cacheKey());
                }
                return false;
            }
        } changes;
        GameFixture game;
        TForm1& form = *game.form;
        form.installEventFilter(&changes);
        QVERIFY(form.windowIcon().isNull());
        std::optional<bool> iconAtFirstPaint; // when the first paint says it is done
        connect(form.Client, &ClientArea::FirstPainted, this,
                [&] { iconAtFirstPaint = !form.windowIcon().isNull(); });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(iconAtFirstPaint.has_value());
        QVERIFY2(!*iconAtFirstPaint, "the icon was there by the end of the first paint");
        Play(game, QStringList{"points"} + Blinker + QStringList{"start"});
        for (int paint = 0; paint < 4; ++paint) {
            game.Tick();
            form.Client->repaint();
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY(!form.windowIcon().isNull());
        QCOMPARE(changes.icons.size(), 1);
    }

    // The icon gives each of its sizes, a size between them from the next larger one, and the
    // largest for anything larger, each decoded anew when asked.
    void windowIconGivesEachSize_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("given");
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            QTest::addRow("%d", size) << size << size;
        }
        QTest::newRow("20, from 24") << 20 << 20;
        QTest::newRow("96, from 128") << 96 << 96;
        QTest::newRow("512") << 512 << 256;
    }
    void windowIconGivesEachSize() {
        QFETCH(int, asked);
        QFETCH(int, given);
        QWidget window;
        LoadWindowIcon(&window);
        const QIcon icon = window.windowIcon();
        QCOMPARE(icon.availableSizes(),
                 (QList<QSize>{
                     {16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
        QCOMPARE(icon.actualSize(QSize(asked, asked)), QSize(given, given));
        const QImage image = icon.pixmap(QSize(asked, asked), 1.0).toImage();
        QCOMPARE(image.size(), QSize(given, given));
        QSet<QRgb> opaque; // a picture, not an empty square
        for (int y = 0; y < given; ++y) {
            for (int x = 0; x < given; ++x) {
                if (qAlpha(image.pixel(x, y)) == 255) {
                    opaque.insert(image.pixel(x, y));
                }
            }
        }
        QVERIFY(opaque.size() > 2);
    }

    // The real timer underneath, whose ticks the fixture holds back: 1000 ms at first, 500 ms from
    // the first generation on, precise, and an enable or interval that changes nothing keeps the
    // period already running.
    void realTimerPeriods() {
        GameFixture game;
        TForm1& form = *game.form;
        const QTimer& timer = *form.Timer1->findChild<QTimer*>();
        QCOMPARE(timer.timerType(), Qt::PreciseTimer);
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), 1000);
        QTest::qWait(400);
        form.N3Click(); // already enabled
        form.N1Click();
        QVERIFY2(timer.remainingTime() <= 650, qPrintable(QString::number(timer.remainingTime())));
        form.N4Click();
        QVERIFY(!timer.isActive());
        form.N1Click(); // enabled again: a new period of 1000 ms
        QVERIFY(timer.isActive());
        QVERIFY(timer.remainingTime() > 900);
        form.Timer1Timer();
        QCOMPARE(timer.interval(), 500);
        QVERIFY(timer.remainingTime() > 400);
        QTest::qWait(200);
        form.Timer1Timer(); // 500 again: the period runs on
        QVERIFY(timer.remainingTime() <= 350);
    }
};

OFFSCREEN_TEST_MAIN(GameTest)
#include "game_test.moc"
