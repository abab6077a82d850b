// The Windows build of the game (scripts/windows) under Wine, in a real window on an Xvfb of its
// own with openbox and a Wine prefix of its own, driven by real keys and pointer clicks and
// checked by what the screen shows; then the .exe's make-up, and its installer.
#include "GameOnScreen.h"
#include "Keys.h"
#include "LiveCells.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>
#include <set>
#include <utility>
#include <vector>

using x11::Run;
using x11::WaitFor;

namespace {

const QString Build = QStringLiteral(LIFE_WINDOWS_BUILD);
const QString Exe = Build + "/app/life.exe";
const QString Installer = QStringLiteral(LIFE_INSTALLER);

using Square = std::pair<int, int>; // a cell by its column and row

// The glider that five clicks make, heading down and to the right.
const std::set<Square> Glider{{6, 4}, {7, 5}, {5, 6}, {6, 6}, {7, 6}};

} // namespace

class WineTest : public QObject {
    Q_OBJECT

    QTemporaryDir prefix_;
    QProcess life_;
    QString window_;
    GameOnScreen screen_;
    int menuHeight_ = 0;

    QImage Grab(QRect area) {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage Client() { return Grab(QRect(screen_.ClientCorner(), TForm1::ClientSize)); }
    // The cells whose discs show in colour.
    static std::set<Square> Live(const QImage& client, QRgb colour) {
        return CellsShowing(client, colour);
    }
    // The columns of area, in client pixels, that hold a pixel other than sky blue.
    static QRect Ink(const QImage& client, QRect area) {
        QRect ink;
        for (int x = area.left(); x <= area.right(); ++x) {
            for (int y = area.top(); y <= area.bottom(); ++y) {
                if (client.pixel(x, y) != TForm1::SkyBlue) {
                    ink |= QRect(x, y, 1, 1);
                }
            }
        }
        return ink;
    }
    // A label's place in the client area, as high as the caption and with room for a wider font
    // or more digits.
    QRect Around(const QLabel* label) const {
        const QRect caption = screen_.Twin().Label1->geometry();
        return QRect(label->x() - 4, caption.y() - 4, caption.width() + 120, caption.height() + 8) &
               QRect(QPoint(), TForm1::ClientSize);
    }

    void Keys(const QString& sequence) { x11::TypeKeys(window_, sequence, 100); }

    static QProcessEnvironment Wine(const QString& prefix) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("WINEPREFIX", prefix);
        environment.insert("WINEDEBUG", "-all");
        environment.insert("WINEDLLOVERRIDES", "mscoree,mshtml=");
        return environment;
    }
    // Runs a program of the prefix to its end and waits for the prefix to fall quiet.
    bool RunInWine(const QStringList& arguments, int* code = nullptr) {
        QProcess wine;
        wine.setProcessEnvironment(Wine(prefix_.path()));
        wine.start("wine", arguments);
        const bool ended = wine.waitForFinished(60000);
        QProcess server;
        server.setProcessEnvironment(Wine(prefix_.path()));
        server.start("wineserver", {"-w"});
        server.waitForFinished(60000);
        if (code != nullptr) {
            *code = wine.exitCode();
        }
        return ended && wine.exitStatus() == QProcess::NormalExit;
    }
    // Starts the game from path and finds its window.
    // Wine takes a while to start a program on a busy machine: up to a minute, while it runs.
    bool Start(QProcess& life, const QString& path, QString& window) {
        life.setProcessEnvironment(Wine(prefix_.path()));
        life.start("wine", {path});
        if (!life.waitForStarted()) {
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        while (life.state() == QProcess::Running && waited.elapsed() < 60000) {
            window = x11::FindWindow("Form1");
            if (!window.isEmpty()) {
                return true;
            }
            QTest::qWait(200);
        }
        return false;
    }
    // Closes the window as a user does, with Alt+F4 to the window manager.
    static bool Close(QProcess& life, const QString& window) {
        for (int attempt = 0; attempt < 10 && life.state() != QProcess::NotRunning; ++attempt) {
            Run("xdotool", {"windowactivate", "--sync", window});
            Run("xdotool", {"key", "--clearmodifiers", "alt+F4"});
            life.waitForFinished(2000);
        }
        return life.state() == QProcess::NotRunning;
    }
    QString PrefixPath(const QString& windowsPath) const {
        return prefix_.path() + "/drive_c/" + windowsPath;
    }

  private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo::exists(Exe), qPrintable(Exe + " is missing: run scripts/windows"));
        QVERIFY(prefix_.isValid());
        QProcess make;
        make.start(QStringLiteral(LIFE_SOURCE_DIR "/windows/wine-prefix"), {prefix_.path()});
        QVERIFY(make.waitForFinished(120000));
        QCOMPARE(make.exitCode(), 0);
        QVERIFY(Start(life_, Exe, window_));
        QVERIFY(WaitFor([this] {
            return Run("xwininfo", {"-id", window_}).contains("IsViewable");
        }));
    }
    void cleanupTestCase() {
        if (life_.state() != QProcess::NotRunning) {
            life_.kill();
            life_.waitForFinished();
        }
        QProcess server;
        server.setProcessEnvironment(Wine(prefix_.path()));
        server.start("wineserver", {"-k"});
        server.waitForFinished();
    }

    // One .exe for the desktop, with no console beside it, that needs only Windows' own DLLs,
    // and carries the game's icon and version.
    void exeIsOneDesktopProgram() {
        const QString headers = Run("x86_64-w64-mingw32-objdump", {"-p", Exe});
        QVERIFY(headers.contains(QRegularExpression("Subsystem\\s+00000002\\s+\\(Windows GUI\\)")));
        const QStringList system{
            "advapi32.dll", "comdlg32.dll", "d3d11.dll",   "d3d9.dll",     "dwmapi.dll",
            "dwrite.dll",   "dxgi.dll",     "gdi32.dll",   "imm32.dll",    "kernel32.dll",
            "msvcrt.dll",   "netapi32.dll", "ole32.dll",   "oleaut32.dll", "setupapi.dll",
            "shcore.dll",   "shell32.dll",  "shlwapi.dll", "user32.dll",   "userenv.dll",
            "uxtheme.dll",  "version.dll",  "winmm.dll",   "ws2_32.dll",   "wtsapi32.dll",
            "authz.dll",    "d2d1.dll",     "mpr.dll",     "winspool.drv"};
        const QRegularExpression named("DLL Name: (\\S+)");
        int dlls = 0;
        for (auto match = named.globalMatch(headers); match.hasNext(); ++dlls) {
            const QString dll = match.next().captured(1).toLower();
            QVERIFY2(system.contains(dll) || dll.startsWith("api-ms-win-"),
                     qPrintable(dll + " is not one of Windows' own"));
        }
        QVERIFY(dlls > 0);
        const QString resources = Run("wrestool", {"-l", Exe});
        QVERIFY2(resources.contains("--type=14 --name='IDI_ICON1'"), qPrintable(resources));
        QProcess version;
        version.start("wrestool", {"-x", "--raw", "--type=16", Exe});
        QVERIFY(version.waitForFinished(10000));
        const QByteArray block = version.readAllStandardOutput();
        const QString text = QString::fromUtf16(
            reinterpret_cast<const char16_t*>(block.constData()), block.size() / 2);
        for (const QString& value :
             {QStringLiteral("ProductName"), QStringLiteral("Life"),
              QStringLiteral("ProductVersion"), QStringLiteral(LIFE_VERSION)}) {
            QVERIFY2(text.contains(value + QChar(0)), qPrintable(value));
        }
    }

    // "Form1", a client area of 677 x 545 under the menu bar, sky blue until a board is set.
    void windowIsForm1() {
        QRect window;
        QVERIFY(WaitFor([&] {
            window = x11::WindowGeometry(window_);
            return window.width() == TForm1::ClientSize.width() &&
                   window.height() > TForm1::ClientSize.height();
        }));
        menuHeight_ = window.height() - TForm1::ClientSize.height();
        screen_.PlaceClient(window.topLeft() + QPoint(0, menuHeight_));
        QVERIFY(WaitFor([&] {
            const QImage shown = Grab(window);
            return shown.pixel(20, menuHeight_) == TForm1::SkyBlue &&
                   shown.pixel(20, menuHeight_ - 1) != TForm1::SkyBlue &&
                   shown.pixel(TForm1::ClientSize.width() - 1, window.height() - 1) ==
                       TForm1::SkyBlue;
        }));
        const QImage client = Client();
        QCOMPARE(client.pixel(20, 20), TForm1::SkyBlue);
        QCOMPARE(client.pixel(640, 500), TForm1::SkyBlue);
        QCOMPARE(Run("xdotool", {"getwindowname", window_}), QString("Form1"));
        // A window of a fixed size, as Windows shows one: it can be minimised, not maximised or
        // resized.
        QString actions;
        QVERIFY(WaitFor([&] {
            actions = Run("xprop", {"-id", window_, "_NET_WM_ALLOWED_ACTIONS"});
            return actions.contains("_NET_WM_ACTION_MINIMIZE");
        }));
        QVERIFY2(!actions.contains("MAXIMIZE") && !actions.contains("RESIZE"), qPrintable(actions));
    }

    // The labels in Times New Roman, or Liberation Serif with its metrics: the caption's ink is
    // as wide as the Linux game's, and a sans or another serif would make it wider.
    void labelsAreInTimesNewRoman() {
        const QLabel* caption = screen_.Twin().Label1;
        const QRect ink = Ink(Client(), Around(caption));
        const QFont font = caption->font();
        const int expected = QFontMetrics(font).tightBoundingRect(caption->text()).width();
        QVERIFY2(std::abs(ink.width() - expected) <= 2,
                 qPrintable(QString("caption %1 px wide, Times New Roman's %2")
                                .arg(ink.width())
                                .arg(expected)));
        for (const char* other : {"DejaVu Sans", "DejaVu Serif"}) {
            QFont stand(font);
            stand.setFamily(other);
            const int width = QFontMetrics(stand).tightBoundingRect(caption->text()).width();
            QVERIFY2(std::abs(width - expected) > 4, other); // the check tells them apart
        }
    }

    // Задать точки draws the board; each of five clicks shows a disc on the cell clicked, and
    // only there; Начать игру sets it moving, and the count shows under the board.
    void gliderMoves() {
        Keys("F10 Right Right Right Return"); // Задать точки
        QVERIFY(WaitFor([this] {
            const QImage client = Client();
            return client.pixel(15, 15) == Black && client.pixel(25, 25) == White &&
                   client.pixel(654, 514) == Black;
        }));
        std::set<Square> clicked;
        for (const Square& cell : Glider) {
            screen_.ClickCell(cell.first, cell.second);
            clicked.insert(cell);
            QVERIFY2(WaitFor([&] { return Live(Client(), Black) == clicked; }),
                     qPrintable(QString("cell %1, %2").arg(cell.first).arg(cell.second)));
        }
        const QRect count = Around(screen_.Twin().Labelpok);
        const QImage before = Client().copy(count);

        Keys("F10 Return"); // Начать игру
        // Four generations on, the glider stands one cell down and right; the count has changed.
        std::set<Square> moved;
        for (const auto& [c, r] : Glider) {
            moved.emplace(c + 1, r + 1);
        }
        QVERIFY(WaitFor([&] { return Live(Client(), Black) == moved; }, 20));
        const QImage fourth = Client().copy(count);
        QVERIFY(fourth != before);
        QVERIFY(!Ink(fourth, fourth.rect()).isEmpty());
        // The next generation: a new number.
        QVERIFY(WaitFor([&] { return Live(Client(), Black) != moved; }, 20));
        QVERIFY(WaitFor([&] { return Client().copy(count) != fourth; }, 20));
        Keys("F10 Right Return"); // Пауза
        // Paused: the board stands still for longer than a tick takes.
        QVERIFY(WaitFor([this] {
            const QImage before = Client();
            QTest::qWait(2 * TForm1::RunningInterval + 200);
            return Client() == before;
        }));
    }

    // A colour from the menu recolours the live discs at once.
    void colourRecoloursTheDiscs() {
        const std::set<Square> live = Live(Client(), Black);
        QCOMPARE(live.size(), std::size_t(5));
        Keys("F10 Left Left Down Return"); // Изменить цвет, Красный
        QVERIFY(WaitFor([&] { return Live(Client(), CellPalette[0]) == live; }));
        QVERIFY(Live(Client(), Black).empty());
        if (!qEnvironmentVariableIsEmpty("LIFE_SCREENSHOT")) {
            Grab(QRect(screen_.ClientCorner() - QPoint(0, menuHeight_),
                       TForm1::ClientSize + QSize(0, menuHeight_)))
                .save(qEnvironmentVariable("LIFE_SCREENSHOT"));
        }
    }

    // The menu bar's items as the screen shows them, left to right: runs of columns with text,
    // further apart than the space inside an item.
    std::vector<QPoint> MenuItems() {
        const QRect bar(screen_.ClientCorner() - QPoint(0, menuHeight_),
                        QSize(TForm1::ClientSize.width(), menuHeight_));
        const QImage shown = Grab(bar);
        const QRgb background = shown.pixel(shown.width() - 1, shown.height() / 2);
        std::vector<QPoint> items;
        int first = -1, last = -100;
        const auto close = [&] {
            if (first >= 0) {
                items.push_back(bar.topLeft() + QPoint((first + last) / 2, bar.height() / 2));
            }
        };
        for (int x = 0; x < shown.width(); ++x) {
            bool text = false;
            for (int y = 2; y < shown.height() - 2 && !text; ++y) {
                text = shown.pixel(x, y) != background;
            }
            if (!text) {
                continue;
            }
            if (x - last > 10) {
                close();
                first = x;
            }
            last = x;
        }
        close();
        return items;
    }

    // The items answer the mouse too: Сбросить empties the board, Выход ends the game with 0.
    void menuItemsAnswerClicks() {
        std::vector<QPoint> items;
        QVERIFY(WaitFor([&] { return (items = MenuItems()).size() == 7; }));
        const QRect count = Around(screen_.Twin().Labelpok);
        const QImage counted = Client().copy(count);
        screen_.Click(items[4]); // Сбросить, and not Задать точки: the count starts again
        QVERIFY(WaitFor([&] {
            const QImage client = Client();
            return client.pixel(15, 15) == Black && Live(client, CellPalette[0]).empty() &&
                   Live(client, Black).empty() && client.copy(count) != counted;
        }));
        screen_.Click(items[6]); // Выход
        QVERIFY(life_.waitForFinished(10000));
        QCOMPARE(life_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(life_.exitCode(), 0);
    }

    void closingTheWindowEndsTheGame() {
        QProcess life;
        QString window;
        QVERIFY(Start(life, Exe, window));
        QVERIFY(Close(life, window));
        QCOMPARE(life.exitCode(), 0);
    }

    // Installed silently, the game starts from Program Files; uninstalled silently, it is gone
    // with its Start-menu entry.
    void installerInstallsAndRemoves() {
        const QString installed = PrefixPath("Program Files/Life/life.exe");
        const QString entry =
            PrefixPath("ProgramData/Microsoft/Windows/Start Menu/Programs/Life.lnk");
        int code = -1;
        QVERIFY(RunInWine({Installer, "/S"}, &code));
        QCOMPARE(code, 0);
        QVERIFY2(QFileInfo::exists(installed), qPrintable(installed));
        QVERIFY2(QFileInfo::exists(entry), qPrintable(entry));

        QProcess life;
        QString window;
        QVERIFY(Start(life, "C:\\Program Files\\Life\\life.exe", window));
        QCOMPARE(x11::WindowGeometry(window).width(), TForm1::ClientSize.width());
        QVERIFY(Close(life, window));
        QCOMPARE(life.exitCode(), 0);

        QVERIFY(RunInWine({"C:\\Program Files\\Life\\uninstall.exe", "/S"}, &code));
        QCOMPARE(code, 0);
        QVERIFY(!QFileInfo::exists(installed));
        QVERIFY(!QFileInfo::exists(entry));
        QVERIFY(!QDir(PrefixPath("Program Files/Life")).exists());
    }
};

OPENBOX_TEST_MAIN(WineTest)

#include "wine_test.moc"
