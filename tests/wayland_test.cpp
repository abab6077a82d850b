// The real game under a Wayland compositor: weston, nested on an Xvfb of the test's own, shows
// the game's window, and the test drives it with the pointer and keys that weston passes on
// from that X server. Weston places windows where it likes, so the game's client area is found
// on the screen by its sky blue.
#include "GameOnScreen.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>

using x11::Run;
using x11::WaitFor;

namespace {

// Weston's output, a little smaller than the X screen: the pointer enters it from outside, as
// weston takes pointer input only after the pointer has entered its window.
constexpr QSize Screen{1280, 1000};

QImage Shot() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
}

// The bounding rectangle of the sky blue on the screen: the client area, whose edges stay
// background under any board.
QRect SkyBlueArea(const QImage& shot) {
    int left = shot.width(), top = shot.height(), right = -1, bottom = -1;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            if (line[x] == TForm1::SkyBlue) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

class WaylandTest : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_; // the compositor's socket, private to this run
    QProcess weston_, life_;
    GameOnScreen screen_; // the menu items' and cells' places, once Find has found the area
    QRect client_;        // where the game's client area is on the screen

    bool Find(QSize size) {
        const bool found = WaitFor([&] {
            client_ = SkyBlueArea(Shot());
            return size.isEmpty() ? client_.width() > TForm1::ClientSize.width()
                                  : client_.size() == size;
        });
        screen_.PlaceClient(client_.topLeft());
        return found;
    }
    // The title bar's maximise button, which restores too, stands this far from the client
    // area's top right corner in the decorations that Qt draws on weston.
    void ClickMaximize() { screen_.Click(client_.topRight() + QPoint(-37, -33)); }
    void CompositorMaximize() {
        screen_.Click(client_.topLeft() + QPoint(5, 5)); // the background: focus, and no cell
        Run("xdotool", {"key", "super+shift+m"});
    }
    QRgb Disc(const QImage& shot, int c, int r) const {
        return shot.pixel(client_.topLeft() + CellCentre(c, r));
    }
    // The glider of the test, moved k cells right and down, alone on the board.
    bool GliderAt(int k) {
        const QImage shot = Shot();
        const QList<QPoint> glider{{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
        int live = 0;
        for (int c = 0; c < BoardCols; ++c) {
            for (int r = 0; r < BoardRows; ++r) {
                live += Disc(shot, c, r) == Black ? 1 : 0;
            }
        }
        return live == int(glider.size()) &&
               std::all_of(glider.begin(), glider.end(), [&](QPoint cell) {
                   return Disc(shot, cell.x() + k, cell.y() + k) == Black;
               });
    }
    // The board is at the client area's top left and the field white inside its black frame.
    bool BoardAtTopLeft() {
        const QImage shot = Shot();
        const QPoint corner = client_.topLeft();
        return shot.pixel(corner + QPoint(15, 15)) == Black &&
               shot.pixel(corner + QPoint(654, 514)) == Black &&
               shot.pixel(corner + QPoint(7, 7)) == TForm1::SkyBlue &&
               shot.pixel(corner + QPoint(660, 300)) == TForm1::SkyBlue;
    }

  private slots:
    void initTestCase() {
        QVERIFY(runtime_.isValid());
        QFile::setPermissions(runtime_.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime_.path());
        weston_.setProcessEnvironment(environment);
        weston_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        weston_.setStandardOutputFile(QProcess::nullDevice());
        weston_.start("weston", {"--backend=x11-backend.so", "--use-pixman", "--socket=life",
                                 "--idle-time=0", QString("--width=%1").arg(Screen.width()),
                                 QString("--height=%1").arg(Screen.height())});
        QVERIFY(weston_.waitForStarted());
        QVERIFY(WaitFor([this] { return QFile::exists(runtime_.filePath("life")); }));
        QVERIFY(WaitFor([] {
            return !Run("xdotool", {"search", "--onlyvisible", "--class", "weston"}).isEmpty();
        }));
        x11::MoveTo(QPoint(0, Screen.height() + 10));
        x11::MoveTo(QPoint(0, Screen.height() / 2));
        // Weston draws the pointer into the picture: after a click it waits on the background
        // left of the board.
        screen_.ParkPointer(QPoint(2, 300));

        // Wayland only: no X server to fall back on.
        environment.remove("DISPLAY");
        environment.insert("QT_QPA_PLATFORM", "wayland");
        environment.insert("WAYLAND_DISPLAY", "life");
        // Qt's Wayland plugins leave allocations at exit that LeakSanitizer cannot name once
        // they are unloaded; the window test checks the game's own for leaks under X11.
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
        life_.setProcessEnvironment(environment);
        life_.setProcessChannelMode(QProcess::ForwardedChannels);
        life_.start(QStringLiteral(LIFE_BINARY), {});
        QVERIFY(life_.waitForStarted());
        QVERIFY(Find(TForm1::ClientSize));
    }
    void cleanupTestCase() {
        for (QProcess* process : {&life_, &weston_}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    void playsAGlider() {
        screen_.ClickMenu(screen_.Twin().N4);
        QVERIFY(WaitFor([this] { return BoardAtTopLeft(); }));
        for (QPoint cell : {QPoint(1, 0), QPoint(2, 1), QPoint(0, 2), QPoint(1, 2), QPoint(2, 2)}) {
            screen_.ClickCell(cell.x(), cell.y());
        }
        QVERIFY(WaitFor([this] { return GliderAt(0); }));
        screen_.ClickMenu(screen_.Twin().N1);
        QVERIFY(WaitFor([this] { return GliderAt(1); }));
    }

    // Maximised, the window takes the compositor's size with the board at its top left and
    // clicks finding their cells; restored, it has its own size again. The game ticks on.
    void maximisedAndRestored_data() {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("title bar's button") << true;
        QTest::newRow("compositor's own request") << false;
    }
    void maximisedAndRestored() {
        QFETCH(bool, byButton);
        byButton ? ClickMaximize() : CompositorMaximize();
        QVERIFY(Find(QSize()));
        QVERIFY(client_.width() > Screen.width() - 20 && client_.height() > Screen.height() - 150);
        QVERIFY(WaitFor([this] { return BoardAtTopLeft(); }));
        screen_.ClickMenu(screen_.Twin().N2); // pause, so that a cell clicked stays as it is
        QTest::qWait(700);
        const QPoint cell(20, 20);
        const bool wasLive = Disc(Shot(), cell.x(), cell.y()) == Black;
        screen_.ClickCell(cell.x(), cell.y());
        QVERIFY(WaitFor([&] { return (Disc(Shot(), cell.x(), cell.y()) == Black) != wasLive; }));
        screen_.ClickCell(cell.x(), cell.y());
        QVERIFY(WaitFor([&] { return (Disc(Shot(), cell.x(), cell.y()) == Black) == wasLive; }));
        screen_.ClickMenu(screen_.Twin().N3);

        byButton ? ClickMaximize() : CompositorMaximize();
        QVERIFY(Find(TForm1::ClientSize));
        QVERIFY(WaitFor([this] { return BoardAtTopLeft(); }));
        QCOMPARE(life_.state(), QProcess::Running);
    }

    // Dragging the frame's corner leaves the window at its own size.
    void notResizedByDragging() {
        const QPoint corner = client_.bottomRight() + QPoint(3, 3);
        Run("xdotool", {"mousemove", QString::number(corner.x()), QString::number(corner.y()),
                        "mousedown", "1", "sleep", "0.2", "mousemove_relative", "60", "60", "sleep",
                        "0.2", "mousemove_relative", "60", "60", "sleep", "0.2", "mouseup", "1"});
        QTest::qWait(500);
        QVERIFY(Find(TForm1::ClientSize));
    }

    void ticksOnAndExits() {
        const QImage before = Shot().copy(client_); // the client area alone: weston's clock ticks
        QVERIFY(WaitFor([&] { return Shot().copy(client_) != before; }));
        QCOMPARE(life_.state(), QProcess::Running);
        screen_.ClickMenu(screen_.Twin().N6);
        QVERIFY(life_.waitForFinished(10000));
        QCOMPARE(life_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(life_.exitCode(), 0);
    }
};

int main(int argc, char* argv[]) {
    const x11::Session session({}, "1280x1024x24"); // no window manager: weston's window is all
    if (!session.Started()) {
        std::fputs("Xvfb could not start\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    WaylandTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "wayland_test.moc"
