// The real game under Wayland compositors. Weston, nested on an Xvfb of the test's own, shows
// the game's window, and the test drives it with the pointer and keys that weston passes on from
// that X server; weston places windows where it likes, so the game's client area is found on the
// screen by its sky blue. Sway runs headless, and tells of its windows through its IPC.
#include "GameOnScreen.h"
#include "LiveCells.h"
#include "Weston.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <unistd.h>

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
// background under any board. Rows with only a little of it, as the window's icon in the title
// bar has, are not the client area's.
QRect SkyBlueArea(const QImage& shot) {
    constexpr int LeastInARow = 100;
    int left = shot.width(), top = shot.height(), right = -1, bottom = -1;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        int first = shot.width(), last = -1, count = 0;
        for (int x = 0; x < shot.width(); ++x) {
            if (line[x] == TForm1::SkyBlue) {
                first = std::min(first, x);
                last = x;
                ++count;
            }
        }
        if (count >= LeastInARow) {
            left = std::min(left, first);
            right = std::max(right, last);
            top = std::min(top, y);
            bottom = y;
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Qt's own decorations, which it draws on weston (QtWayland's bradient plugin), in logical pixels:
// a border of 3 beside and below the window and a title bar of 30 above it, in greys lighter than
// weston's background and panel. The bar's maximise button, 18 square, spans 49 to 31 pixels left
// of the frame's right end, centred in the bar's height.
constexpr int Border = 3;
constexpr QRgb Light = 180; // the decorations' greys are lighter than this, weston's darker

// The topmost row of the decorations above the client area, along their left border.
int DecorationTop(const QImage& shot, const QRect& client) {
    const int x = client.left() - 1;
    int y = client.top();
    while (y > 0 && qRed(shot.pixel(x, y - 1)) > int(Light)) {
        --y;
    }
    return y;
}

// The middle of the maximise button, which restores too, in the output's pixels at scale.
QPoint MaximiseButton(const QImage& shot, const QRect& client, int scale) {
    const int frameEnd = client.right() + 1 + Border * scale; // just past the frame's right edge
    return {frameEnd - 40 * scale, DecorationTop(shot, client) + 15 * scale};
}

// Starts weston on an output of size logical pixels at scale, nested in a window on the test's
// Xvfb, with its socket "life" in runtime; and has the pointer enter the output, as weston takes
// pointer input only once it has.
bool StartWeston(QProcess& weston, const QTemporaryDir& runtime, QSize size, int scale,
                 const QStringList& more = {}) {
    weston.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!support::StartWeston(weston, runtime.path(), "life",
                              QStringList{"--backend=x11-backend.so",
                                          QString("--width=%1").arg(size.width()),
                                          QString("--height=%1").arg(size.height()),
                                          QString("--scale=%1").arg(scale)} +
                                  more) ||
        !WaitFor([] {
            return !Run("xdotool", {"search", "--onlyvisible", "--class", "weston"}).isEmpty();
        })) {
        return false;
    }
    x11::MoveTo(QPoint(0, size.height() * scale + 10));
    x11::MoveTo(QPoint(0, size.height() * scale / 2));
    return true;
}

// Starts the game on weston's socket in runtime, on Wayland alone: no X server to fall back on.
bool StartLife(QProcess& life, const QTemporaryDir& runtime) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.remove("DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "wayland");
    environment.insert("WAYLAND_DISPLAY", "life");
    support::WithoutLeakCheck(environment);
    life.setProcessEnvironment(environment);
    life.setProcessChannelMode(QProcess::ForwardedChannels);
    life.start(QStringLiteral(LIFE_BINARY), {});
    return life.waitForStarted();
}

using support::Stop;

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
    void ClickMaximize() { screen_.Click(MaximiseButton(Shot(), client_, 1)); }
    void CompositorMaximize() {
        screen_.Click(client_.topLeft() + QPoint(5, 5)); // the background: focus, and no cell
        Run("xdotool", {"key", "super+shift+m"});
    }
    QRgb Disc(const QImage& shot, int c, int r) const {
        return shot.pixel(client_.topLeft() + CellCentre(c, r));
    }
    // The glider of the test, moved k cells right and down, alone on the board.
    bool GliderAt(int k) {
        std::set<std::pair<int, int>> glider;
        for (auto [c, r] : {std::pair{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}) {
            glider.emplace(c + k, r + k);
        }
        return CellsShowing(Shot().copy(QRect(client_.topLeft(), TForm1::ClientSize)), Black) ==
               glider;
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
        QVERIFY(StartWeston(weston_, runtime_, Screen, 1));
        // Weston draws the pointer into the picture: after a click it waits on the background
        // left of the board.
        screen_.ParkPointer(QPoint(2, 300));
        QVERIFY(StartLife(life_, runtime_));
        QVERIFY(Find(TForm1::ClientSize));
    }
    void cleanupTestCase() {
        Stop(life_);
        Stop(weston_);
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

    // A double click on the title bar that Qt draws maximises the window, and another one
    // restores it, as a double click on a title bar does on every desktop; the game runs on.
    // First of the window's maximises: there a restore that took the own size too soon was a
    // protocol error to weston, which ended the game.
    void titleBarDoubleClickMaximisesAndRestores() {
        const auto doubleClick = [this] {
            // The title, left of the buttons, above the menu bar; the two clicks in one burst,
            // well within a double click's interval however loaded the machine.
            x11::MoveTo(client_.topLeft() + QPoint(150, -33));
            Run("xdotool", {"mousedown", "1", "mouseup", "1", "mousedown", "1", "mouseup", "1"});
        };
        doubleClick();
        QVERIFY(Find(QSize()));
        QVERIFY(client_.width() > Screen.width() - 20 && client_.height() > Screen.height() - 150);
        doubleClick();
        QVERIFY(Find(TForm1::ClientSize));
        QCOMPARE(life_.state(), QProcess::Running);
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
        // A drag that the window gave way to and its return to the own size may both come
        // between two looks, so nothing shows that the drag has ended: it is given time to.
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

// The game on a small output, where it is zoomed to fit: at 1024 x 600, and at scale 2 on a
// 1920 x 1080 output, 960 x 540 logical pixels. Weston puts a window that fits its free area
// inside it, below its panel; one that does not fit goes to the area's top and hangs off the
// bottom.
class SmallOutputTest : public QObject {
    Q_OBJECT

  public:
    SmallOutputTest(QSize output, int scale) : output_(output), scale_(scale) {}

  private:
    static constexpr int Panel = 32; // weston's panel at the output's top, logical pixels

    QSize output_;
    int scale_;
    QTemporaryDir runtime_;
    QProcess weston_, life_;
    QRect client_; // the sky blue, in the output's pixels
    QSize own_;    // the client area's size at the start: the window's own

    int Px(int logical) const { return logical * scale_; }
    QRect Output() const { return {QPoint(0, 0), output_ * scale_}; }

    // The client area, once it is whole and of the size asked for (any, if empty) and stays so.
    bool Find(QSize size) {
        QRect last;
        return WaitFor([&] {
            const QRect found = SkyBlueArea(Shot());
            const bool steady = found == last;
            last = found;
            client_ = found;
            return steady && !found.isEmpty() && (size.isEmpty() || found.size() == size);
        });
    }
    int FrameTop() const { return DecorationTop(Shot(), client_); }
    void ClickMaximize() const { x11::ClickAt(MaximiseButton(Shot(), client_, scale_)); }
    // The title bar's button where no keys are given, else weston's own keys for it.
    void Request(const QString& keys) const {
        if (keys.isEmpty()) {
            ClickMaximize();
            return;
        }
        x11::ClickAt(client_.topLeft() + QPoint(Px(5), Px(5))); // focus; no board, no cell
        Run("xdotool", {"key", keys});
    }
    // The whole frame on the output, below weston's panel, and the client area uncut.
    bool Whole() const {
        const double across = double(client_.width()) / TForm1::ClientSize.width();
        const double down = double(client_.height()) / TForm1::ClientSize.height();
        return std::abs(across - down) < 0.01 && FrameTop() >= Px(Panel) &&
               client_.bottom() + Px(Border) < Output().bottom();
    }

  private slots:
    void initTestCase() {
        QVERIFY(runtime_.isValid());
        QVERIFY(StartWeston(weston_, runtime_, output_, scale_));
        QVERIFY(StartLife(life_, runtime_));
        QVERIFY(Find(QSize()));
        own_ = client_.size();
    }
    void cleanupTestCase() {
        Stop(life_);
        Stop(weston_);
    }

    // Zoomed down just enough: whole on the output, title bar included.
    void fitted() {
        QVERIFY2(own_.width() < Px(TForm1::ClientSize.width()),
                 qPrintable(QString("client %1 x %2").arg(own_.width()).arg(own_.height())));
        QVERIFY2(Whole(), qPrintable(QString("client at %1, %2, %3 x %4, frame from %5")
                                         .arg(client_.x())
                                         .arg(client_.y())
                                         .arg(client_.width())
                                         .arg(client_.height())
                                         .arg(FrameTop())));
    }

    // Maximised, the window takes all of the output below the panel, and full screen all of the
    // output, as the compositor asks, and the game runs on; restored, it has its own size again,
    // whole.
    void maximisedAndRestored_data() {
        QTest::addColumn<QString>("keys"); // none: the title bar's button
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("title bar's button") << QString() << false;
        QTest::newRow("compositor's maximise") << "super+shift+m" << false;
        QTest::newRow("compositor's full screen") << "super+shift+f" << true;
    }
    void maximisedAndRestored() {
        QFETCH(QString, keys);
        QFETCH(bool, fullScreen);
        Request(keys);
        QVERIFY(WaitFor([&] {
            client_ = SkyBlueArea(Shot());
            return client_.width() >= Output().width() - (fullScreen ? 0 : Px(2 * Border)) &&
                   client_.bottom() >= Output().bottom() - (fullScreen ? 0 : Px(Border));
        }));
        QCOMPARE(life_.state(), QProcess::Running);

        Request(keys);
        QVERIFY(Find(own_));
        QVERIFY(Whole());
        QCOMPARE(life_.state(), QProcess::Running);
    }

    // Dragging the frame's corner out or in leaves the window at its own size.
    void notResizedByDragging_data() {
        QTest::addColumn<int>("step");
        QTest::newRow("out") << 40;
        QTest::newRow("in") << -40;
    }
    void notResizedByDragging() {
        QFETCH(int, step);
        const QPoint corner = client_.bottomRight() + QPoint(Px(2), Px(2));
        const QString by = QString::number(step);
        Run("xdotool", {"mousemove",
                        QString::number(corner.x()),
                        QString::number(corner.y()),
                        "mousedown",
                        "1",
                        "sleep",
                        "0.2",
                        "mousemove_relative",
                        "--",
                        by,
                        by,
                        "sleep",
                        "0.2",
                        "mousemove_relative",
                        "--",
                        by,
                        by,
                        "sleep",
                        "0.2",
                        "mouseup",
                        "1"});
        QTest::qWait(500); // as in WaylandTest: the drag given time to end
        QVERIFY(Find(own_));
        QVERIFY(Whole());
        QCOMPARE(life_.state(), QProcess::Running);
    }
};

// The game on a narrow output with weston's panel at its left, of which weston tells nothing: the
// area that weston maximises the window to is narrower than the window's own size. The window
// takes it as it comes; answered with its own size instead, as a minimum size would have Qt do,
// weston would end the game for a protocol error.
class NarrowOutputTest : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_;
    QProcess weston_, life_;

  private slots:
    void initTestCase() {
        QVERIFY(runtime_.isValid());
        QFile config(runtime_.filePath("weston.ini"));
        QVERIFY(config.open(QFile::WriteOnly));
        config.write("[shell]\npanel-position=left\n");
        config.close();
        QVERIFY(
            StartWeston(weston_, runtime_, QSize(700, 600), 1, {"--config=" + config.fileName()}));
        QVERIFY(StartLife(life_, runtime_));
    }
    void cleanupTestCase() {
        Stop(life_);
        Stop(weston_);
    }

    void maximisedNarrowerThanItsOwnSize() {
        QRect client;
        QVERIFY(WaitFor([&] { return !(client = SkyBlueArea(Shot())).isEmpty(); }));
        const QRect own = client;
        x11::ClickAt(client.topLeft() + QPoint(5, 5)); // the background: focus, and no cell
        Run("xdotool", {"key", "super+shift+m"});
        QVERIFY2(WaitFor([&] {
                     client = SkyBlueArea(Shot());
                     return client.width() < own.width() && client.height() > own.height();
                 }),
                 qPrintable(QString("%1 x %2, own %3 x %4")
                                .arg(client.width())
                                .arg(client.height())
                                .arg(own.width())
                                .arg(own.height())));
        QTest::qWait(1000); // a protocol error would have ended the game by now
        QCOMPARE(life_.state(), QProcess::Running);
    }
};

// The game under sway, headless and drawing in software, as a tiling desktop puts it: floating,
// as sway shows a dialog-sized window, with sway's own title bar above it, or in a tile. Sway
// tells where its windows are through its IPC, and shows them to grim; wtype's keyboard, the one
// sway has here, drives the game.
class SwayTest : public QObject {
    Q_OBJECT

  public:
    // Zoomed, where the window does not fit the output at its own size; tiled, where sway puts
    // it in a tile.
    enum class Fit { Zoomed, OwnSize, Tiled };
    SwayTest(QSize output, double scale, Fit fit) : output_(output), scale_(scale), fit_(fit) {}

  private:
    // Sway will not run as root: there it runs as nobody, in a runtime directory of nobody's.
    static constexpr uid_t Nobody = 65534;

    QSize output_; // logical
    double scale_;
    Fit fit_;
    bool tiled_ = fit_ == Fit::Tiled;
    QTemporaryDir runtime_;
    QProcess sway_, life_;
    QProcess keyboard_; // a keyboard on sway's seat for as long as the suite runs
    QString ipc_;       // sway's IPC socket
    QRect own_;         // the client area at the window's own size, in the output's pixels

    struct Window {
        QRect frame; // with sway's title bar and border, logical
        bool fullScreen = false;
    };

    QString Sway(const QStringList& arguments) const {
        QProcess swaymsg;
        swaymsg.start("swaymsg", QStringList{"-s", ipc_} + arguments);
        swaymsg.waitForFinished(10000);
        return QString::fromUtf8(swaymsg.readAllStandardOutput());
    }
    static QRect Rect(const QJsonValue& value) {
        const QJsonObject rect = value.toObject();
        return {rect["x"].toInt(), rect["y"].toInt(), rect["width"].toInt(),
                rect["height"].toInt()};
    }
    static std::optional<Window> Found(const QJsonObject& node) {
        if (node["name"].toString() == "Form1") {
            const QRect rect = Rect(node["rect"]);
            const QRect title = Rect(node["deco_rect"]); // of a floating window, on the output
            const bool fullScreen = node["fullscreen_mode"].toInt() != 0;
            return Window{title.isEmpty() || fullScreen ? rect : rect.united(title), fullScreen};
        }
        for (const char* list : {"nodes", "floating_nodes"}) {
            for (const QJsonValue child : node[list].toArray()) {
                if (std::optional<Window> window = Found(child.toObject())) {
                    return window;
                }
            }
        }
        return std::nullopt;
    }
    std::optional<Window> Tree() const {
        return Found(QJsonDocument::fromJson(Sway({"-t", "get_tree"}).toUtf8()).object());
    }
    // The client area as sway shows it, in the output's own pixels.
    QRect Client() const {
        QProcess grim;
        grim.setProcessEnvironment(life_.processEnvironment());
        grim.start("grim", {"-"});
        grim.waitForFinished(10000);
        return SkyBlueArea(
            QImage::fromData(grim.readAllStandardOutput()).convertToFormat(QImage::Format_RGB32));
    }
    // The output as sway shows it, in its own pixels, cut to rect.
    QImage ShotOf(const QRect& rect) const {
        QProcess grim;
        grim.setProcessEnvironment(life_.processEnvironment());
        grim.start("grim", {"-"});
        grim.waitForFinished(10000);
        return QImage::fromData(grim.readAllStandardOutput())
            .convertToFormat(QImage::Format_RGB32)
            .copy(rect);
    }
    static int Changed(const QImage& before, const QImage& after) {
        int changed = 0;
        for (int y = 0; y < std::min(before.height(), after.height()); ++y) {
            for (int x = 0; x < std::min(before.width(), after.width()); ++x) {
                changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
            }
        }
        return changed;
    }
    // Keys on the keyboard that sway gives the game, a moment apart.
    void Type(const QStringList& keys) const {
        QStringList arguments;
        for (const QString& key : keys) {
            arguments << "-k" << key << "-s"
                      << "150";
        }
        QProcess wtype;
        wtype.setProcessEnvironment(life_.processEnvironment());
        wtype.start("wtype", arguments);
        wtype.waitForFinished(10000);
    }
    // The frame on the output, title bar included, and the client area in it uncut.
    bool Whole(const Window& window, const QRect& client) const {
        const double across = double(client.width()) / TForm1::ClientSize.width();
        const double down = double(client.height()) / TForm1::ClientSize.height();
        return !client.isEmpty() && QRect(QPoint(0, 0), output_).contains(window.frame) &&
               std::abs(across - down) < 0.01;
    }
    static QString Describe(const std::optional<Window>& window, const QRect& client) {
        const auto text = [](QRect r) {
            return QString("%1 x %2 at %3, %4")
                .arg(r.width())
                .arg(r.height())
                .arg(r.x())
                .arg(r.y());
        };
        return QString("frame %1, client area %2")
            .arg(window ? text(window->frame) : QString("none"), text(client));
    }
    // Waits for the window and its client area to be so.
    bool WaitUntil(const std::function<bool(const Window&, const QRect&)>& condition) {
        std::optional<Window> window;
        QRect client;
        const bool met = WaitFor([&] {
            window = Tree();
            client = Client();
            return window && condition(*window, client);
        });
        if (!met) {
            qWarning("%s", qPrintable(Describe(window, client)));
        }
        return met;
    }

  private slots:
    void initTestCase() {
        QVERIFY(runtime_.isValid());
        QFile config(runtime_.filePath("config"));
        QVERIFY(config.open(QFile::WriteOnly));
        config.write(QString("output HEADLESS-1 resolution %1x%2 scale %3\n"
                             "xwayland disable\n")
                         .arg(qRound(output_.width() * scale_))
                         .arg(qRound(output_.height() * scale_))
                         .arg(scale_)
                         .toUtf8());
        if (!tiled_) {
            config.write("for_window [title=\"^Form1$\"] floating enable\n");
        }
        config.close();
        config.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther); // nobody's
        QFile::setPermissions(runtime_.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("XDG_RUNTIME_DIR", runtime_.path());
        environment.insert("HOME", runtime_.path());
        environment.insert("WLR_BACKENDS", "headless");
        environment.insert("WLR_RENDERER", "pixman");
        environment.insert("WLR_LIBINPUT_NO_DEVICES", "1");
        sway_.setProcessEnvironment(environment);
        sway_.setProcessChannelMode(QProcess::MergedChannels);
        sway_.setStandardOutputFile(QProcess::nullDevice());
        QStringList command{"sway", "-c", config.fileName()};
        if (geteuid() == 0) {
            QVERIFY(chown(QFile::encodeName(runtime_.path()).constData(), Nobody, Nobody) == 0);
            command = QStringList{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"} +
                      command;
        }
        sway_.start(command.takeFirst(), command);
        QVERIFY(sway_.waitForStarted());
        QString socket;
        QVERIFY(WaitFor([&] {
            const QDir dir(runtime_.path());
            const QStringList sockets = dir.entryList({"wayland-?"}, QDir::System);
            const QStringList ipc = dir.entryList({"sway-ipc.*.sock"}, QDir::System);
            if (sockets.isEmpty() || ipc.isEmpty()) {
                return false;
            }
            socket = sockets.first();
            ipc_ = dir.filePath(ipc.first());
            return true;
        }));

        environment.insert("WAYLAND_DISPLAY", socket);
        environment.insert("SWAYSOCK", ipc_); // as sway tells its own clients
        environment.insert("QT_QPA_PLATFORM", "wayland");
        support::WithoutLeakCheck(environment);
        life_.setProcessEnvironment(environment);
        life_.setProcessChannelMode(QProcess::ForwardedChannels);
        life_.start(QStringLiteral(LIFE_BINARY), {});
        QVERIFY(life_.waitForStarted());
        QVERIFY(WaitUntil([this](const Window& window, const QRect& client) {
            const bool steady = client == own_; // the same in two shots running
            own_ = client;
            return steady && (tiled_ ? !client.isEmpty() : Whole(window, client));
        }));
    }
    void cleanupTestCase() {
        Stop(keyboard_);
        Stop(life_);
        Stop(sway_);
    }

    // In a tile, the window takes the tile's size, less sway's title bar and border, with the
    // board at its top left and sky blue beyond, as when it is maximised.
    void tileTakenAsGiven() {
        if (!tiled_) {
            QSKIP("floating");
        }
        QVERIFY(WaitUntil([this](const Window& window, const QRect& client) {
            // The frame is the tile: the whole output below sway's bar, in the output's units.
            return window.frame.width() == output_.width() &&
                   client.width() >= (window.frame.width() - 4) * scale_ &&
                   client.right() >= (window.frame.right() - 2) * scale_;
        }));
        QCOMPARE(life_.state(), QProcess::Running);
    }

    // The colour menu, opened in a tile, shows its items on the screen, and picks its colour:
    // the next live cell is red.
    void colourMenuShowsInATile() {
        if (!tiled_) {
            QSKIP("floating");
        }
        keyboard_.setProcessEnvironment(life_.processEnvironment());
        keyboard_.start("wtype", {"-s", "600000"});
        QVERIFY(keyboard_.waitForStarted());
        QTest::qWait(500); // sway gives the seat its keyboard
        const QRect client = Client();
        const QImage before = ShotOf(client);
        Type({"F10", "Left", "Left", "Down"}); // Изменить цвет, open
        int shown = 0;
        QVERIFY2(WaitFor([&] {
                     shown = Changed(before, ShotOf(client));
                     return shown > 5000; // the drop-down, some 120 x 110 pixels
                 }),
                 qPrintable(QString("%1 pixels changed").arg(shown)));
        Type({"Return"});                                   // Красный
        Type({"F10", "Right", "Right", "Right", "Return"}); // Задать точки
        Type({"space"});                                    // the cursor's cell lives
        int red = 0;
        QVERIFY2(WaitFor([&] {
                     const QImage shot = ShotOf(client);
                     red = 0;
                     for (int y = 0; y < shot.height(); ++y) {
                         for (int x = 0; x < shot.width(); ++x) {
                             red += shot.pixel(x, y) == CellPalette[0] ? 1 : 0;
                         }
                     }
                     return red > 100;
                 }),
                 qPrintable(QString("%1 red pixels").arg(red)));
        QCOMPARE(life_.state(), QProcess::Running);
    }

    // Sway offers to draw the title bars: the game leaves them to it, so Qt never asks whether
    // it may draw its own, which would load the GL drivers (some 50 MB) through its plugin.
    void titleBarsLeftToSway() {
        QFile maps(QString("/proc/%1/maps").arg(life_.processId()));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY2(!maps.readAll().contains("wayland-graphics-integration-client"),
                 "Qt's GL buffer plugin is loaded");
    }

    // Whole on the output, sway's title bar included: zoomed down where it must be, and at its
    // own size where it fits, at a fractional scale too, where sway tells Qt of an output of
    // twice its windows' units in pixels.
    void fitted() {
        if (tiled_) {
            QSKIP("in a tile");
        }
        QVERIFY(WaitUntil([this](const Window& window, const QRect& client) {
            return Whole(window, client) && client == own_;
        }));
        const double natural = TForm1::ClientSize.width() * scale_;
        QVERIFY2(fit_ == Fit::Zoomed ? own_.width() < natural : own_.width() >= natural - 2,
                 qPrintable(
                     QString("client %1 wide, %2 at its own size").arg(own_.width()).arg(natural)));
    }

    // Full screen, the window takes the whole output as sway gives it; back, its own size.
    void fullScreenAndBack() {
        Sway({"[title=\"^Form1$\"]", "fullscreen", "enable"});
        QVERIFY(WaitUntil([this](const Window& window, const QRect& client) {
            return window.fullScreen && client.width() == output_.width() * scale_ &&
                   client.bottom() == output_.height() * scale_ - 1;
        }));
        QCOMPARE(life_.state(), QProcess::Running);
        Sway({"[title=\"^Form1$\"]", "fullscreen", "disable"});
        QVERIFY(WaitUntil([this](const Window& window, const QRect& client) {
            return !window.fullScreen && client.size() == own_.size() &&
                   (tiled_ || Whole(window, client));
        }));
        QCOMPARE(life_.state(), QProcess::Running);
    }
};

// The game under mutter, nested on the test's Xvfb as GNOME Shell's compositor is on a desktop,
// on an output of its own size in pixels at its scale. Mutter tells a scaled output's size to Qt
// in pixels, where the window must fit the output's size in its own units. The output is the
// Xvfb's top left; mutter draws no panel, and the window where it likes.
class MutterTest : public QObject {
    Q_OBJECT

  public:
    MutterTest(QSize pixels, int scale) : pixels_(pixels), scale_(scale) {}

  private:
    QSize pixels_;
    int scale_;
    QTemporaryDir home_; // its runtime folder and home, private to this run
    QProcess bus_, mutter_, life_;

    // The sky blue, once it stays the same in two shots running.
    QRect Client() {
        QRect last, found;
        WaitFor([&] {
            last = found;
            found = SkyBlueArea(Shot().copy(QRect(QPoint(0, 0), pixels_)));
            return !found.isEmpty() && found == last;
        });
        return found;
    }

  private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        const QString runtime = home_.filePath("runtime");
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime);
        environment.insert("HOME", home_.path());
        environment.remove("WAYLAND_DISPLAY");
        // A session bus of its own, which mutter will not run without.
        bus_.setProcessEnvironment(environment);
        bus_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        QVERIFY(bus_.waitForStarted() && bus_.waitForReadyRead(10000));
        environment.insert("DBUS_SESSION_BUS_ADDRESS",
                           QString::fromUtf8(bus_.readLine().trimmed()));
        environment.insert("MUTTER_DEBUG_DUMMY_MODE_SPECS",
                           QString("%1x%2").arg(pixels_.width()).arg(pixels_.height()));
        environment.insert("MUTTER_DEBUG_DUMMY_MONITOR_SCALES", QString::number(scale_));
        mutter_.setProcessEnvironment(environment);
        mutter_.setProcessChannelMode(QProcess::MergedChannels);
        mutter_.setStandardOutputFile(QProcess::nullDevice());
        mutter_.start("mutter", {"--nested", "--wayland", "--no-x11", "--wayland-display=life"});
        QVERIFY(mutter_.waitForStarted());
        QVERIFY(WaitFor([&] { return QFile::exists(runtime + "/life"); }));

        environment.remove("DISPLAY");
        environment.insert("QT_QPA_PLATFORM", "wayland");
        environment.insert("WAYLAND_DISPLAY", "life");
        support::WithoutLeakCheck(environment);
        life_.setProcessEnvironment(environment);
        life_.setProcessChannelMode(QProcess::ForwardedChannels);
        life_.start(QStringLiteral(LIFE_BINARY), {});
        QVERIFY(life_.waitForStarted());
    }
    void cleanupTestCase() {
        Stop(life_);
        Stop(mutter_);
        Stop(bus_);
    }

    // The whole window on the output, the count's line at the bottom of the client area
    // included: the sky blue uncut on every side, in the window's own proportions.
    void whole() {
        const QRect client = Client();
        const double across = double(client.width()) / TForm1::ClientSize.width();
        const double down = double(client.height()) / TForm1::ClientSize.height();
        QVERIFY2(!client.isEmpty() && client.left() > 0 && client.top() > 0 &&
                     client.right() < pixels_.width() - 1 &&
                     client.bottom() < pixels_.height() - 1 && std::abs(across - down) < 0.01,
                 qPrintable(QString("client area %1 x %2 at %3, %4")
                                .arg(client.width())
                                .arg(client.height())
                                .arg(client.x())
                                .arg(client.y())));
        QCOMPARE(life_.state(), QProcess::Running);
    }
};

int main(int argc, char* argv[]) {
    // No window manager: weston's window is all. Large enough for a 1920 x 1080 output.
    const x11::Session session({}, "2048x1280x24");
    if (!session.Started()) {
        std::fputs("Xvfb could not start\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    WaylandTest test;
    SmallOutputTest small(QSize(1024, 600), 1), scaled(QSize(960, 540), 2);
    NarrowOutputTest narrow;
    SwayTest swaySmall(QSize(1024, 600), 1, SwayTest::Fit::Zoomed);
    SwayTest swayScaled(QSize(960, 540), 2, SwayTest::Fit::Zoomed);
    SwayTest swayFractional(QSize(1000, 700), 1.5, SwayTest::Fit::OwnSize);
    SwayTest swayTiled(QSize(1024, 600), 1, SwayTest::Fit::Tiled);
    MutterTest mutterSmall(QSize(1024, 600), 1), mutterScaled(QSize(1920, 1080), 2);
    int failed = 0;
    for (QObject* suite : std::initializer_list<QObject*>{
             &test, &small, &scaled, &narrow, &swaySmall, &swayScaled, &swayFractional, &swayTiled,
             &mutterSmall, &mutterScaled}) {
        failed += QTest::qExec(suite, argc, argv);
    }
    return failed;
}

#include "wayland_test.moc"
