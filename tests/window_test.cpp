// The real game under a real X server and window manager, driven by real pointer input, and
// checked by what the screen shows. Starts its own Xvfb and openbox.
#include "GameOnScreen.h"
#include "Keys.h"

#include <QApplication>

#include <QScreen>
#include <cstdio>

using x11::Describe;
using x11::Run;
using x11::WaitFor;

namespace {

// The game on a display of its own, under a window manager or none, for the case's own start;
// the suite's display is the process's again afterwards.
struct GameOfItsOwn {
    explicit GameOfItsOwn(const QString& windowManager, const std::string& screen = "1280x1024x24")
        : suites(qgetenv("DISPLAY")),
          session(windowManager.isEmpty() ? std::vector<std::string>{}
                                          : std::vector<std::string>{windowManager.toStdString()},
                  screen) {
        if (!session.Started()) {
            return;
        }
        life.start(QStringLiteral(LIFE_BINARY), {});
        if (life.waitForStarted()) {
            WaitFor([this] {
                window = x11::FindWindow("Form1");
                return !window.isEmpty() && x11::WindowGeometry(window).isValid();
            });
        }
    }
    ~GameOfItsOwn() {
        support::Stop(life);
        qputenv("DISPLAY", suites);
    }
    GameOfItsOwn(const GameOfItsOwn&) = delete;
    GameOfItsOwn& operator=(const GameOfItsOwn&) = delete;

    bool Started() const { return !window.isEmpty(); }

    QByteArray suites;
    x11::Session session;
    QProcess life;
    QString window;
};

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

    QProcess life_;
    QString window_; // the game's X window: menu bar and client area
    GameOnScreen screen_;

    bool Viewable() { return Run("xwininfo", {"-id", window_}).contains("IsViewable"); }
    QImage Client() {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, screen_.ClientCorner().x(), screen_.ClientCorner().y(),
                         TForm1::ClientSize.width(), TForm1::ClientSize.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The client area as large as the window has it now.
    QImage WholeClient() {
        const QSize size = x11::WindowGeometry(window_).size() - QSize(0, screen_.MenuHeight());
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, screen_.ClientCorner().x(), screen_.ClientCorner().y(), size.width(),
                         size.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QRgb Disc(const QImage& client, int c, int r) { return client.pixel(CellCentre(c, r)); }
    // Asks the window manager to add or remove states of the window, as its buttons and keys do.
    void WindowState(const QString& change) { Run("wmctrl", {"-i", "-r", window_, "-b", change}); }
    bool Blinker(const QImage& client, bool vertical) {
        const bool across = Disc(client, 10, 10) == Black && Disc(client, 12, 10) == Black;
        const bool down = Disc(client, 11, 9) == Black && Disc(client, 11, 11) == Black;
        return Disc(client, 11, 10) == Black && (vertical ? down && !across : across && !down);
    }

  private slots:
    void initTestCase() {
        life_.start(QStringLiteral(LIFE_BINARY), {});
        QVERIFY(life_.waitForStarted());
        QVERIFY(WaitFor([this] {
            window_ = Run("xdotool", {"search", "--name", "^Form1$"}).section('\n', 0, 0);
            return !window_.isEmpty() && Viewable();
        }));
    }
    void cleanupTestCase() { support::Stop(life_); }

    // The frame's outer corner stands where asked, whatever the window manager's frame is.
    void windowStandsAtItsPlace() {
        QVERIFY(WaitFor([this] {
            const std::optional<QMargins> frame = x11::FrameExtents(window_);
            const QPoint corner = screen_.Locate(window_);
            return frame && corner - QPoint(frame->left(), frame->top()) == TForm1::OuterCorner;
        }));
        QCOMPARE(x11::WindowGeometry(window_).size(),
                 TForm1::ClientSize + QSize(0, screen_.MenuHeight()));
        const QImage client = Client();
        QCOMPARE(client.pixel(20, 20), TForm1::SkyBlue);
        QCOMPARE(client.pixel(640, 500), TForm1::SkyBlue);
    }

    // Started on X11, the game has not loaded Wayland's client library, nor what that needs.
    void noWaylandLibraryOnX11() {
        QFile maps(QString("/proc/%1/maps").arg(life_.processId()));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(mapped.contains("libQt6Gui"));
        QVERIFY(!mapped.contains("libwayland-client"));
        QVERIFY(!mapped.contains("libffi"));
    }

    // The window carries the game's icon, for the window manager's frame and task bar, up to
    // the size that a scaled panel or task switcher shows.
    void windowCarriesTheIcon() {
        // All of the property, which xprop cuts short by default.
        const QString icon =
            Run("xprop", {"-len", "1000000", "-id", window_, "-notype", "_NET_WM_ICON"});
        QVERIFY2(icon.startsWith("_NET_WM_ICON ="), qPrintable(icon.left(80)));
        for (const int size : {16, 64, 128, 256}) {
            QVERIFY2(icon.contains(QString("Icon (%1 x %1)").arg(size)),
                     qPrintable(QString::number(size)));
        }
    }

    // The menu bar from the keyboard: F10 or a tap of Alt, Left and Right around the bar, Enter
    // on a command, Down or Enter on the colour menu, Escape to leave.
    void keyboardReachesTheCommands() {
        const auto keys = [this](const QString& sequence) { x11::TypeKeys(window_, sequence, 80); };
        const QPoint cell(5, 5);
        keys("F10 Right Right Right Return"); // Задать точки
        QVERIFY(WaitFor([this] { return Client().pixel(15, 15) == Black; }));
        screen_.ClickCell(cell.x(), cell.y());
        QVERIFY(WaitFor([&] { return Disc(Client(), cell.x(), cell.y()) == Black; }));
        keys("alt Left Left Down Return"); // round to Изменить цвет, open it, Красный
        QVERIFY(WaitFor([&] { return Disc(Client(), cell.x(), cell.y()) == CellPalette[0]; }));
        keys("F10 Left Left Return Down Down Down Down Return"); // Черный
        QVERIFY(WaitFor([&] { return Disc(Client(), cell.x(), cell.y()) == Black; }));
        // Escape leaves the bar: Enter then starts nothing, and the lone cell lives on.
        keys("F10 Escape Return");
        QTest::qWait(Timer::DefaultInterval + 500); // longer than a first tick would take to come
        QCOMPARE(Disc(Client(), cell.x(), cell.y()), Black);
        // Enter on the first item starts the game: the lone cell dies at the next tick.
        keys("F10 Return");
        QVERIFY(WaitFor([&] { return Disc(Client(), cell.x(), cell.y()) == White; }));
        keys("F10 Right Return"); // Пауза
    }

    // A game from the keyboard alone: the board, a blinker set with the cell cursor, the start,
    // the generations, a colour and the pause, with the cursor showing over the board.
    void keyboardAlonePlaysAGame() {
        const auto keys = [this](const QString& sequence) { x11::TypeKeys(window_, sequence, 40); };
        keys("F10 Right Right Right Return"); // Задать точки
        QVERIFY(WaitFor([this] { return Client().pixel(15, 15) == Black; }));
        keys(QString("Right Down ").repeated(10) + "space Right space Right space");
        QVERIFY(WaitFor([this] { return Blinker(Client(), false); }));
        const QPoint cursor = CellCentre(12, 10) - QPoint(8, 8);
        QVERIFY(WaitFor([&] { return Client().pixel(cursor) == BoardCursor::Color; }));
        keys("F10 Return"); // Начать игру
        QVERIFY(WaitFor([this] { return Blinker(Client(), true); }));
        keys("F10 Left Left Down Return"); // Изменить цвет, Красный
        QVERIFY(WaitFor([this] { return Disc(Client(), 11, 10) == CellPalette[0]; }));
        keys("F10 Right Return");                              // Пауза
        keys("F10 Left Left Down Down Down Down Down Return"); // Черный
    }

    void playAGame() {
        screen_.ClickMenu(screen_.Twin().N4);
        QVERIFY(WaitFor([this] {
            const QImage client = Client();
            return client.pixel(15, 15) == Black && client.pixel(25, 25) == White &&
                   client.pixel(35, 100) == Black && client.pixel(654, 514) == Black;
        }));
        for (int c : {10, 11, 12}) {
            screen_.ClickCell(c, 10);
        }
        screen_.ClickCell(3, 20);
        screen_.ClickCell(3, 20); // a double click toggles once
        QVERIFY(WaitFor([this] { return Blinker(Client(), false); }));
        QVERIFY(WaitFor([this] { return Disc(Client(), 3, 20) == Black; }));
        QTest::qWait(2 * QApplication::doubleClickInterval());
        screen_.ClickCell(3, 20); // a click of its own toggles back
        QVERIFY(WaitFor([this] { return Disc(Client(), 3, 20) == White; }));

        screen_.ClickMenu(screen_.Twin().N1);
        QVERIFY(WaitFor([this] { return Blinker(Client(), true); }));
        QVERIFY(WaitFor([this] { return Blinker(Client(), false); }));
        screen_.ClickMenu(screen_.Twin().N2);
        // Still for longer than a tick takes: any tick that was under way has come.
        QVERIFY(
            support::WaitUntilStill([this] { return Client(); }, TForm1::RunningInterval + 200));
        const QImage paused = Client();
        QVERIFY(Blinker(paused, false) || Blinker(paused, true));
        if (!qEnvironmentVariableIsEmpty("LIFE_SCREENSHOT")) {
            QGuiApplication::primaryScreen()
                ->grabWindow(0, screen_.Corner().x(), screen_.Corner().y(),
                             TForm1::ClientSize.width(),
                             screen_.MenuHeight() + TForm1::ClientSize.height())
                .save(qEnvironmentVariable("LIFE_SCREENSHOT"));
        }

        // Minimised and restored, the window shows the same board.
        Run("xdotool", {"windowminimize", window_});
        QVERIFY(WaitFor([this] { return !Viewable(); }));
        Run("xdotool", {"windowactivate", window_});
        QVERIFY(WaitFor([this] { return Viewable(); }));
        QVERIFY(WaitFor([this, &paused] { return Client() == paused; }));
    }

    // Maximised or full screen through the window manager, the window fills the screen, the board
    // at the top left and sky blue beyond it, and clicks find their cells; back from there, it has
    // its own size and place again.
    void enlargedAndBackThroughTheWindowManager_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("wholeScreen"); // else the window manager's title bar stays
        QTest::newRow("maximised") << "maximized_vert,maximized_horz" << false;
        QTest::newRow("full screen") << "fullscreen" << true;
    }
    void enlargedAndBackThroughTheWindowManager() {
        QFETCH(QString, state);
        QFETCH(bool, wholeScreen);
        const QRect normal = x11::WindowGeometry(window_);
        const QSize screen = QGuiApplication::primaryScreen()->size();
        screen_.ClickMenu(screen_.Twin().N4);
        QVERIFY(WaitFor([this] { return Client().pixel(15, 15) == Black; }));

        WindowState("add," + state);
        QRect enlarged;
        QVERIFY2(WaitFor([&] {
                     enlarged = x11::WindowGeometry(window_);
                     return enlarged.width() == screen.width() &&
                            (enlarged.height() == screen.height()) == wholeScreen &&
                            enlarged.height() > screen.height() * 9 / 10;
                 }),
                 qPrintable(QString("%1 x %2").arg(enlarged.width()).arg(enlarged.height())));
        screen_.Locate(window_);
        QVERIFY(WaitFor([this] {
            const QImage client = WholeClient();
            const QPoint corner(client.width() - 1, client.height() - 1);
            return client.pixel(15, 15) == Black && client.pixel(654, 514) == Black &&
                   client.pixel(700, 100) == TForm1::SkyBlue &&
                   client.pixel(100, 600) == TForm1::SkyBlue &&
                   client.pixel(corner) == TForm1::SkyBlue;
        }));
        screen_.ClickCell(4, 6);
        QVERIFY(WaitFor([this] { return Disc(Client(), 4, 6) == Black; }));
        screen_.ClickCell(31, 24);
        QVERIFY(WaitFor([this] { return Disc(Client(), 31, 24) == Black; }));

        WindowState("remove," + state);
        QRect back;
        QVERIFY2(WaitFor([&] { return (back = x11::WindowGeometry(window_)) == normal; }),
                 qPrintable(QString("%1,%2 %3 x %4")
                                .arg(back.x())
                                .arg(back.y())
                                .arg(back.width())
                                .arg(back.height())));
        screen_.Locate(window_);
        QVERIFY(WaitFor([this] {
            const QImage client = Client();
            return Disc(client, 4, 6) == Black && Disc(client, 31, 24) == Black;
        }));
    }

    // The window manager's word for the window's state, read from the X server: in a maximised
    // state, in either direction or both, or full screen, a size given to the window is kept;
    // in none, the window goes back to its own. No window manager, so that the state is the
    // test's to set, as xfwm4 sets one direction alone.
    void enlargedStateKeepsTheSize_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("kept");
        QTest::newRow("maximised across") << "_NET_WM_STATE_MAXIMIZED_HORZ" << true;
        QTest::newRow("maximised down") << "_NET_WM_STATE_MAXIMIZED_VERT" << true;
        QTest::newRow("full screen") << "_NET_WM_STATE_FULLSCREEN" << true;
        QTest::newRow("above, not enlarged") << "_NET_WM_STATE_ABOVE" << false;
    }
    void enlargedStateKeepsTheSize() {
        QFETCH(QString, state);
        QFETCH(bool, kept);
        const GameOfItsOwn game("");
        QVERIFY(game.Started());
        const QSize own = x11::WindowGeometry(game.window).size();
        Run("xprop",
            {"-id", game.window, "-f", "_NET_WM_STATE", "32a", "-set", "_NET_WM_STATE", state});
        Run("xdotool", {"windowsize", game.window, "1280", QString::number(own.height())});
        QTest::qWait(1000); // longer than the window takes to go back to its own size
        const QSize size = x11::WindowGeometry(game.window).size();
        QCOMPARE(size, kept ? QSize(1280, own.height()) : own);
    }

    // A size that something forces on the window takes it out of its own size, back to which it
    // goes, where it stands. While a pointer button is down, as in a window manager's drag on
    // the frame, the window is left as it is until the button comes up. No window manager: the
    // suite's openbox keeps the window to its size steps.
    void forcedSizeEndsAtTheOwnSize_data() {
        QTest::addColumn<bool>("held");
        QTest::newRow("at once") << false;
        QTest::newRow("once the button is up") << true;
    }
    void forcedSizeEndsAtTheOwnSize() {
        QFETCH(bool, held);
        const GameOfItsOwn game("");
        QVERIFY(game.Started());
        const QRect own = x11::WindowGeometry(game.window);
        if (held) {
            x11::MoveTo(QPoint(5, 5)); // the desktop, away from the window
            Run("xdotool", {"mousedown", "1"});
        }
        Run("xdotool", {"windowsize", game.window, "900", "700"});
        // The forced size and the return to the own one may both come between two looks, so
        // nothing shows that the size has reached the window: it is given time to.
        QTest::qWait(500);
        if (held) {
            const QSize forced = x11::WindowGeometry(game.window).size();
            Run("xdotool", {"mouseup", "1"});
            QCOMPARE(forced, QSize(900, 700));
        }
        QRect back;
        QVERIFY2(WaitFor([&] { return (back = x11::WindowGeometry(game.window)) == own; }),
                 qPrintable(Describe(back)));
    }

    // A window manager that drops the window's requests for its size without a word, as Marco
    // does while it holds the frame: the size that Qt takes the window to have is not the X
    // server's, and the window asks again until the window manager grants it. On a screen too
    // small for the window its first request is the zoomed size.
    void droppedRequestIsMadeAgain() {
        const GameOfItsOwn game(QStringLiteral(DROPPING_WM), "640x480x24");
        QVERIFY(game.Started());
        QTest::qWait(1000); // the zoom, and the request for it dropped
        // As mapped: as wide as the screen, where Qt cuts a new window down to it.
        const QRect mapped = x11::WindowGeometry(game.window);
        QCOMPARE(mapped.width(), 640);
        Run("xprop", {"-root", "-f", "LIFE_GRANT", "32c", "-set", "LIFE_GRANT", "1"});
        QRect zoomed;
        QVERIFY2(WaitFor([&] {
                     zoomed = x11::WindowGeometry(game.window);
                     return zoomed.width() < mapped.width() &&
                            QRect(0, 0, 640, 480).contains(zoomed);
                 }),
                 qPrintable(Describe(zoomed)));
    }

    // A slow drag on the frame's corner, with pauses, under a window manager that resizes as the
    // pointer moves: the window manager is told that the frame is not for resizing in a way that
    // it heeds, so the frame neither grows nor moves while the button is held, and the window
    // keeps its own size after the release.
    void frameHoldsStillInADrag_data() {
        QTest::addColumn<QString>("windowManager");
        QTest::newRow("openbox") << "openbox";
        QTest::newRow("IceWM") << "icewm";
    }
    void frameHoldsStillInADrag() {
        QFETCH(QString, windowManager);
        const GameOfItsOwn game(windowManager);
        QVERIFY(game.Started());
        QTest::qWait(500); // placed, and framed as it stays
        const QRect before = x11::Frame(game.window);
        QVERIFY(before.isValid());

        const QPoint grip = before.bottomRight() - QPoint(1, 1);
        x11::MoveTo(grip);
        Run("xdotool", {"mousedown", "1"});
        QStringList steps;
        for (int step = 1; step <= 30; ++step) {
            steps << "mousemove" << QString::number(grip.x() + 4 * step)
                  << QString::number(grip.y() + 3 * step) << "sleep"
                  << "0.1";
        }
        QProcess drag;
        drag.start("xdotool", steps);
        QVERIFY(drag.waitForStarted());
        QStringList seen;
        while (!drag.waitForFinished(0)) {
            const QRect frame = x11::Frame(game.window);
            if (frame != before && !seen.contains(Describe(frame))) {
                seen << Describe(frame);
            }
        }
        Run("xdotool", {"mouseup", "1"});
        QTest::qWait(300); // whatever the window manager does at the release
        QVERIFY2(seen.isEmpty(), qPrintable("in the drag: " + seen.join("; ")));
        QCOMPARE(x11::Frame(game.window), before);
    }

    void exitEndsTheProgram() {
        screen_.ClickMenu(screen_.Twin().N6);
        QVERIFY(life_.waitForFinished(10000));
        QCOMPARE(life_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(life_.exitCode(), 0);
    }

    void closingTheWindowEndsTheProgram() {
        QProcess life;
        life.start(QStringLiteral(LIFE_BINARY), {});
        QVERIFY(life.waitForStarted());
        QString window;
        QVERIFY(WaitFor([&window] {
            window = x11::FindWindow("Form1");
            return !window.isEmpty();
        }));
        // The window manager closes the focused window on Alt+F4; while the machine is busy
        // the first key may come before the focus does, so it is pressed again.
        for (int attempt = 0; attempt < 10 && life.state() != QProcess::NotRunning; ++attempt) {
            Run("xdotool", {"windowactivate", "--sync", window});
            Run("xdotool", {"key", "--clearmodifiers", "alt+F4"});
            life.waitForFinished(1000);
        }
        QCOMPARE(life.state(), QProcess::NotRunning);
        QCOMPARE(life.exitCode(), 0);
    }
};

OPENBOX_TEST_MAIN(WindowTest)

#include "window_test.moc"
