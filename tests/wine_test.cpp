// The Windows build of the game (scripts/windows) under Wine, in a real window on an Xvfb of its
// own with openbox and a Wine prefix of its own, driven by real keys and pointer clicks and
// checked by what the screen shows; then the .exe's make-up; then the window in Wine's own
// desktop, where Wine manages windows as Windows does, read and commanded by a Win32 probe of
// our own; then the installer and the uninstaller.
#include "GameOnScreen.h"
#include "Keys.h"
#include "LiveCells.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

using x11::Run;
using x11::WaitFor;

namespace {

const QString Build = QStringLiteral(LIFE_WINDOWS_BUILD);
const QString Exe = Build + "/app/life.exe";
const QString Installer = QStringLiteral(LIFE_INSTALLER);
const QString ProbeExe = QStringLiteral(LIFE_WINDOW_PROBE);

// Wine's own desktop by the one name that gives it a task bar, as Windows has, so that its work
// area is smaller than the screen.
const QString Desktop = QStringLiteral("shell");

using Square = std::pair<int, int>; // a cell by its column and row

// The glider that five clicks make, heading down and to the right.
const std::set<Square> Glider{{6, 4}, {7, 5}, {5, 6}, {6, 6}, {7, 6}};

// The game's window as Windows has it, in the screen's pixels, as the probe reads it.
struct Win32Window {
    unsigned long style = 0;
    bool zoomed = false, iconic = false;
    QRect frame, client, normal, work; // GetWindowRect, the client area, the restored frame
    int dpi = 0;
    std::optional<QPoint> menu, caption, maximize; // where a click finds them
    QList<int> edges; // what the frame's sides and corners answer WM_NCHITTEST
};

// The probe's lines, "name=numbers", in a window.
Win32Window Parse(const QString& printed) {
    std::map<QString, QList<int>> values;
    unsigned long style = 0;
    for (const QString& line : printed.split('\n', Qt::SkipEmptyParts)) {
        const QString name = line.section('=', 0, 0), value = line.section('=', 1).simplified();
        if (name == "style") {
            style = value.toULong(nullptr, 16);
        }
        for (const QString& word : value.split(' ')) {
            values[name] << word.toInt();
        }
    }
    const auto rect = [&values](const char* name) {
        const QList<int> n = values[name];
        return n.size() == 4 ? QRect(QPoint(n[0], n[1]), QPoint(n[2] - 1, n[3] - 1)) : QRect();
    };
    const auto point = [&values](const char* name) -> std::optional<QPoint> {
        const QList<int> n = values[name];
        return n.size() == 2 ? std::optional(QPoint(n[0], n[1])) : std::nullopt;
    };
    const auto number = [&values](const char* name) {
        return values[name].isEmpty() ? 0 : values[name].first();
    };
    Win32Window window;
    window.style = style;
    window.zoomed = number("zoomed") != 0;
    window.iconic = number("iconic") != 0;
    window.frame = rect("frame");
    window.client = rect("client");
    window.normal = rect("normal");
    window.work = rect("work");
    window.dpi = number("dpi");
    window.menu = point("menu");
    window.caption = point("caption");
    window.maximize = point("maximize");
    window.edges = values["edges"];
    return window;
}

// The window styles that make Windows' thin fixed frame with a maximise button.
constexpr unsigned long Caption = 0x00C00000, SystemMenu = 0x00080000, ThickFrame = 0x00040000,
                        MinimizeBox = 0x00020000, MaximizeBox = 0x00010000;
// WM_NCHITTEST's codes for the sizing borders and corners, and the grip.
constexpr int FirstSizing = 10, LastSizing = 17, Grip = 4;

// WCAG 2's contrast ratio of two colours.
double Contrast(QRgb one, QRgb other) {
    const auto luminance = [](QRgb colour) {
        const auto linear = [](int channel) {
            const double c = channel / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
               0.0722 * linear(qBlue(colour));
    };
    const double a = luminance(one), b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// How a window's state ends in the table of window commands.
enum class Ends { Maximised, OwnSize, Minimised };

// What an installer case leaves of an installed game.
enum class Leaves { Installed, Unchanged, Removed };

// What an installer case leaves: each of the game's files with its time, the Start-menu entry,
// the system's entries for the game, and what its own entry and key say.
struct Installed {
    std::map<QString, QDateTime> files;
    bool link = false;
    int entries = 0;
    QString version, publisher, size, language;
    bool operator==(const Installed&) const = default;
};

} // namespace

Q_DECLARE_METATYPE(Ends)
Q_DECLARE_METATYPE(Leaves)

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

    void Keys(const QString& window, const QString& sequence) {
        x11::TypeKeys(window, sequence, 100);
    }
    void Keys(const QString& sequence) { Keys(window_, sequence); }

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

    // Runs a program of the prefix to its end, without waiting for the prefix to fall quiet, as
    // a game may run on in it; gives what it printed, and its exit code in code.
    QString RunBeside(const QStringList& arguments, int* code = nullptr,
                      const QProcessEnvironment& environment = {}) {
        QProcess wine;
        wine.setProcessEnvironment(environment.isEmpty() ? Wine(prefix_.path()) : environment);
        wine.start("wine", arguments);
        const bool ended = wine.waitForFinished(60000);
        if (code != nullptr) {
            *code = ended && wine.exitStatus() == QProcess::NormalExit ? wine.exitCode() : -1;
        }
        return QString::fromUtf8(wine.readAllStandardOutput());
    }
    // Waits for the prefix to fall quiet, or ends all that runs in it.
    void QuietPrefix(const char* how = "-w") {
        QProcess server;
        server.setProcessEnvironment(Wine(prefix_.path()));
        server.start("wineserver", {how});
        server.waitForFinished(60000);
    }

    // ---- The game in Wine's own desktop ----

    QProcess desktopGame_;
    QString desktop_;      // the desktop's window on the X screen
    QPoint desktopCorner_; // its corner there, where the desktop's pixel (0, 0) is
    Win32Window own_;      // the game's window as it opened, at 96 DPI on 1280 x 1024
    int desktopMenuHeight_ = 0;
    int maximisedClicks_ = 0;

    // The game's window as the probe reads it on the desktop, or sends it a command.
    std::optional<Win32Window> Probe(const QStringList& command = {"window"}) {
        int code = -1;
        const QString printed = RunBeside(QStringList{ProbeExe, Desktop} + command, &code);
        return code == 0 ? std::optional(Parse(printed)) : std::nullopt;
    }
    // Starts the game in Wine's own desktop of that size and finds its window there.
    bool StartOnDesktop(QProcess& game, QSize size, const QProcessEnvironment& environment) {
        game.setProcessEnvironment(environment);
        game.start("wine",
                   {"explorer",
                    QString("/desktop=%1,%2x%3").arg(Desktop).arg(size.width()).arg(size.height()),
                    "Z:" + QString(Exe).replace('/', '\\')});
        if (!game.waitForStarted()) {
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        while (game.state() == QProcess::Running && waited.elapsed() < 60000) {
            desktop_ = x11::FindWindow(Desktop + " - Wine desktop");
            if (!desktop_.isEmpty() && Probe()) {
                desktopCorner_ = x11::WindowCorner(desktop_);
                return true;
            }
            QTest::qWait(200);
        }
        return false;
    }
    // Closes it as its close button does, and waits for the desktop to go with it.
    bool EndOnDesktop(QProcess& game) {
        if (game.state() == QProcess::NotRunning) {
            return true;
        }
        Probe({"close"});
        return game.waitForFinished(30000);
    }
    // The game's client area below the menu bar, as the screen shows it, and a click there.
    QImage DesktopClient(const Win32Window& window) {
        const QRect client = window.client.adjusted(0, desktopMenuHeight_, 0, 0);
        return Grab(client.translated(desktopCorner_));
    }
    void ClickDesktop(const Win32Window& window, QPoint clientPixel) {
        x11::ClickAt(desktopCorner_ + window.client.topLeft() + QPoint(0, desktopMenuHeight_) +
                     clientPixel);
    }
    // A command of the table: a click on the maximise button, a double click on the caption, a
    // click on the window's icon for the system menu and the key of one of its items, or one
    // that the probe sends.
    bool Command(const QString& command, const Win32Window& window) {
        const QStringList words = command.split(' ');
        if (words[0] == "button" && window.maximize) {
            x11::ClickAt(desktopCorner_ + *window.maximize);
        } else if (words[0] == "caption" && window.caption) {
            const QPoint at = desktopCorner_ + *window.caption;
            Run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
                            "--repeat", "2", "--delay", "80", "1"});
        } else if (words[0] == "menu" && window.menu && words.size() == 2) {
            x11::ClickAt(desktopCorner_ + *window.menu);
            QTest::qWait(500);
            Keys(desktop_, words[1]);
        } else {
            return bool(Probe(words));
        }
        return true;
    }
    // In its own size and place, as it opened.
    bool AtOwnSize(const Win32Window& window) const {
        return !window.zoomed && !window.iconic && window.frame == own_.frame &&
               window.client == own_.client;
    }

    // ---- The installer ----

    static constexpr const char* UninstallKey =
        "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    QString InstalledPath(const QString& file) const {
        return PrefixPath("Program Files/Life/" + file);
    }
    QString Link() const {
        return PrefixPath("ProgramData/Microsoft/Windows/Start Menu/Programs/Life.lnk");
    }
    // A value of a key as reg prints it: "name    REG_SZ    value".
    QString RegistryValue(const QString& key, const QString& name) {
        const QString printed = RunBeside({"reg", "query", key, "/v", name});
        return QRegularExpression("^\\s*" + name + "\\s+REG_\\w+\\s+(.*)$",
                                  QRegularExpression::MultilineOption)
            .match(printed)
            .captured(1)
            .trimmed();
    }
    Installed WhatIsInstalled() {
        Installed installed;
        for (const QFileInfo& file :
             QDir(PrefixPath("Program Files/Life")).entryInfoList(QDir::Files)) {
            installed.files[file.fileName()] = file.lastModified();
        }
        installed.link = QFileInfo::exists(Link());
        installed.entries =
            int(RunBeside({"reg", "query", UninstallKey, "/s"})
                    .count(QRegularExpression("DisplayName\\s+REG_SZ\\s+Life\\s*\\n")));
        const QString entry = QString(UninstallKey) + "\\Life";
        installed.version = RegistryValue(entry, "DisplayVersion");
        installed.publisher = RegistryValue(entry, "Publisher");
        installed.size = RegistryValue(entry, "EstimatedSize");
        installed.language = RegistryValue("HKLM\\Software\\Life", "Language");
        return installed;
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
        QuietPrefix("-k");
        desktopGame_.waitForFinished();
    }

    // One .exe for the desktop, with no console beside it, that needs only Windows' own DLLs,
    // and carries the game's icon, version and maker.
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
              QStringLiteral("ProductVersion"), QStringLiteral(LIFE_VERSION),
              QStringLiteral("CompanyName"), QStringLiteral("The Life developers")}) {
            QVERIFY2(text.contains(value + QChar(0)), qPrintable(value));
        }
    }

    // The manifest that Windows and its tools read of the .exe before it runs: for Windows 7 to
    // 11, aware of each monitor's scale, with the common controls of version 6.
    void exeDeclaresItselfToWindows() {
        QProcess manifest;
        manifest.start("wrestool", {"-x", "--raw", "--type=24", Exe});
        QVERIFY(manifest.waitForFinished(10000));
        const QString xml = QString::fromUtf8(manifest.readAllStandardOutput());
        for (const char* wanted :
             {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
              "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
              ">PerMonitorV2</dpiAwareness>",
              "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""}) {
            QVERIFY2(xml.contains(wanted), wanted);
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
        // Wine hands a window without a thick frame to an X11 window manager as one of a fixed
        // size, maximise button or not: openbox offers to minimise it, not to maximise or
        // resize it. Wine's own desktop, below, manages it as Windows does.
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

    // In Wine's own desktop, where Wine manages the windows as Windows does: Windows' thin fixed
    // frame with a maximise button, whose borders and corners size nothing; the frame's corner at
    // (523, 373) as GetWindowRect has it, and the client area 677 x 545 under the menu bar.
    void framedAsOnWindows() {
        QVERIFY(StartOnDesktop(desktopGame_, {1280, 1024}, Wine(prefix_.path())));
        std::optional<Win32Window> window;
        QVERIFY(WaitFor(
            [&] { return (window = Probe()) && window->frame.topLeft() == TForm1::OuterCorner; },
            200));
        for (unsigned long style : {Caption, SystemMenu, MinimizeBox, MaximizeBox}) {
            QVERIFY2((window->style & style) == style,
                     qPrintable(QString::number(window->style, 16)));
        }
        QVERIFY2((window->style & ThickFrame) == 0, qPrintable(QString::number(window->style, 16)));
        QCOMPARE(window->edges.size(), 8);
        for (int code : window->edges) {
            QVERIFY2(code != Grip && (code < FirstSizing || code > LastSizing),
                     qPrintable(QString("a border answers %1").arg(code)));
        }
        QCOMPARE(window->dpi, 96);
        QCOMPARE(window->client.width(), TForm1::ClientSize.width());
        QVERIFY(window->client.height() > TForm1::ClientSize.height());
        QVERIFY(window->work.contains(window->frame));
        QVERIFY(window->menu && window->caption && window->maximize);
        own_ = *window;
        desktopMenuHeight_ = window->client.height() - TForm1::ClientSize.height();
        Keys(desktop_, "F10 Right Right Right Return"); // Задать точки, for the clicks below
        QVERIFY(WaitFor([this] {
            const QImage client = DesktopClient(own_);
            return client.pixel(15, 15) == Black && client.pixel(25, 25) == White;
        }));
    }

    // Maximised by the button, a double click on the caption, the system menu or a tool, the
    // window fills the work area, with the board and the labels at the client's top left, sky
    // blue beyond, and clicks find their cells; restored, it has its own size and place again. A
    // size forced on it ends at its own size; minimised, it comes back as it was.
    void windowCommands_data() {
        // The command, and the one that brings the window back, if any.
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<Ends>("ends");
        QTest::newRow("maximise button") << QStringList{"button", "button"} << Ends::Maximised;
        QTest::newRow("caption double click")
            << QStringList{"caption", "caption"} << Ends::Maximised;
        QTest::newRow("system menu") << QStringList{"menu x", "menu r"} << Ends::Maximised;
        QTest::newRow("SC_MAXIMIZE, SC_RESTORE")
            << QStringList{"syscommand maximize", "syscommand restore"} << Ends::Maximised;
        QTest::newRow("SW_MAXIMIZE, SW_RESTORE")
            << QStringList{"show maximize", "show restore"} << Ends::Maximised;
        QTest::newRow("SW_MAXIMIZE, SW_SHOWNORMAL")
            << QStringList{"show maximize", "show normal"} << Ends::Maximised;
        QTest::newRow("forced larger") << QStringList{"size 900 700"} << Ends::OwnSize;
        QTest::newRow("forced smaller") << QStringList{"size 300 200"} << Ends::OwnSize;
        QTest::newRow("SC_MINIMIZE, SC_RESTORE")
            << QStringList{"syscommand minimize", "syscommand restore"} << Ends::Minimised;
    }
    void windowCommands() {
        QFETCH(QStringList, commands);
        QFETCH(Ends, ends);
        QVERIFY(desktopGame_.state() == QProcess::Running);
        std::optional<Win32Window> window = Probe();
        QVERIFY(window && AtOwnSize(*window));
        QVERIFY(Command(commands.first(), *window));
        const auto ended = [&] {
            window = Probe();
            if (!window) {
                return false;
            }
            switch (ends) {
            case Ends::Maximised:
                return window->zoomed && window->frame.contains(window->work);
            case Ends::Minimised:
                return window->iconic;
            case Ends::OwnSize:
                return AtOwnSize(*window);
            }
            return false;
        };
        QVERIFY2(WaitFor(ended, 200), qPrintable(QString("frame %1, %2 %3 x %4, zoomed %5")
                                                     .arg(window ? window->frame.x() : 0)
                                                     .arg(window ? window->frame.y() : 0)
                                                     .arg(window ? window->frame.width() : 0)
                                                     .arg(window ? window->frame.height() : 0)
                                                     .arg(window && window->zoomed)));
        if (ends == Ends::Maximised) {
            QVERIFY(window->client.width() > own_.client.width());
            const QImage client = DesktopClient(*window);
            QCOMPARE(client.pixel(15, 15), Black);
            QCOMPARE(client.pixel(654, 514), Black);
            QCOMPARE(client.pixel(25, 25), White);
            QCOMPARE(client.pixel(client.width() - 10, 300), TForm1::SkyBlue);
            QVERIFY(!Ink(client, Around(screen_.Twin().Label1)).isEmpty());
            // A cell of its own in each case: a second click on one cell soon after the first
            // would be a double click, which is one.
            const QPoint cell = CellCentre(maximisedClicks_++, 2);
            QCOMPARE(DesktopClient(*window).pixel(cell), White);
            ClickDesktop(*window, cell);
            QVERIFY(WaitFor([&] { return DesktopClient(*window).pixel(cell) == Black; }));
        }
        if (commands.size() == 2) {
            QVERIFY(Command(commands.last(), *window));
            QVERIFY(WaitFor([&] { return (window = Probe()) && AtOwnSize(*window); }, 200));
            QCOMPARE(window->normal, own_.frame);
        }
    }

    // The item that the keyboard has reached in the menu bar reads, under each of Windows' styles
    // with the system's colours: its caption has WCAG's 4.5 : 1 at least on its background.
    void highlightReadsUnderEachStyle_data() {
        QTest::addColumn<QString>("style");
        QTest::newRow("windowsvista") << "windowsvista";
        QTest::newRow("windows") << "windows";
        QTest::newRow("fusion") << "fusion";
    }
    void highlightReadsUnderEachStyle() {
        QFETCH(QString, style);
        QVERIFY(EndOnDesktop(desktopGame_));
        QProcessEnvironment environment = Wine(prefix_.path());
        environment.insert("WINEQT_STYLE_OVERRIDE", style);
        QProcess game;
        const auto end = qScopeGuard([&] { EndOnDesktop(game); });
        QVERIFY(StartOnDesktop(game, {1280, 1024}, environment));
        const std::optional<Win32Window> window = Probe();
        QVERIFY(window);
        const QRect bar(desktopCorner_ + window->client.topLeft(),
                        QSize(window->client.width(), desktopMenuHeight_));
        const QImage plain = Grab(bar);
        Keys(desktop_, "F10");
        QImage shown;
        QVERIFY(WaitFor([&] { return (shown = Grab(bar)) != plain; }));
        QTest::qWait(300); // the whole item drawn
        shown = Grab(bar);
        // The item: what changed; inside its edges, where a style may draw a bevel or an outline,
        // the background is its commonest colour and the caption's the one furthest from it.
        QRect item;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (shown.pixel(x, y) != plain.pixel(x, y)) {
                    item |= QRect(x, y, 1, 1);
                }
            }
        }
        item.adjust(3, 3, -3, -3);
        QVERIFY(item.isValid());
        std::map<QRgb, int> counts;
        for (int y = item.top(); y <= item.bottom(); ++y) {
            for (int x = item.left(); x <= item.right(); ++x) {
                ++counts[shown.pixel(x, y)];
            }
        }
        const QRgb background = std::max_element(counts.begin(), counts.end(), [](auto a, auto b) {
                                    return a.second < b.second;
                                })->first;
        double contrast = 1;
        for (const auto& [colour, count] : counts) {
            contrast = std::max(contrast, Contrast(colour, background));
        }
        qInfo("%s: #%06x under the caption, %.2f : 1", qPrintable(style), background & 0xffffffU,
              contrast);
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
        Keys(desktop_, "Escape");
    }

    // Fitted on 1366 x 768 with a task bar, at 96 to 192 DPI, the whole window, as GetWindowRect
    // has it, lies within the work area, and is so again when restored from maximised.
    void fitsTheWorkArea_data() {
        QTest::addColumn<int>("dpi");
        for (int dpi : {96, 120, 144, 192}) {
            QTest::addRow("%d DPI", dpi) << dpi;
        }
    }
    void fitsTheWorkArea() {
        QFETCH(int, dpi);
        QVERIFY(EndOnDesktop(desktopGame_));
        // The desktop, with its task bar, ends only with the prefix; the next one reads the
        // new scale.
        const auto setDpi = [this](int to) {
            QuietPrefix("-k");
            RunBeside({"reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t",
                       "REG_DWORD", "/d", QString::number(to), "/f"});
            QuietPrefix();
        };
        setDpi(dpi);
        const auto unscaled = qScopeGuard([&] { setDpi(96); });
        QProcess game;
        const auto end = qScopeGuard([&] { EndOnDesktop(game); });
        QVERIFY(StartOnDesktop(game, {1366, 768}, Wine(prefix_.path())));
        std::optional<Win32Window> window;
        // Fitted once Qt has the screen's scale: at its own size for that, and still.
        QVERIFY(WaitFor(
            [&] {
                const std::optional<Win32Window> before = window;
                window = Probe();
                return window && before && window->frame == before->frame;
            },
            500));
        QCOMPARE(window->dpi, dpi);
        qInfo("%d DPI: frame %d, %d to %d, %d; work area to %d, %d", dpi, window->frame.left(),
              window->frame.top(), window->frame.right(), window->frame.bottom(),
              window->work.right(), window->work.bottom());
        QVERIFY(window->work.height() < 768);
        QVERIFY(window->work.contains(window->frame));
        // Maximised and restored, it is as it was fitted.
        const QRect fitted = window->frame;
        QVERIFY(Probe({"syscommand", "maximize"}));
        QVERIFY(WaitFor([&] { return (window = Probe()) && window->zoomed; }, 200));
        QVERIFY(Probe({"syscommand", "restore"}));
        QVERIFY(WaitFor(
            [&] { return (window = Probe()) && !window->zoomed && window->frame == fitted; }, 200));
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

    // The installer and the uninstaller, run silently, finish what they report: while the game
    // runs from the folder they would change, they end with 2 and change nothing; otherwise with
    // 0, having done the whole job. An installation over an earlier one keeps its one entry. The
    // installer speaks Russian on a Russian Windows, English on any other, and the uninstaller
    // then the same.
    void installerFinishesWhatItReports_data() {
        QTest::addColumn<bool>("uninstall");
        QTest::addColumn<bool>("installedBefore");
        QTest::addColumn<bool>("gameRuns");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<Leaves>("leaves");
        QTest::newRow("install on a Russian Windows")
            << false << false << false << "ru_RU.UTF-8" << 0 << Leaves::Installed;
        QTest::newRow("install over it on an English Windows")
            << false << true << false << "en_US.UTF-8" << 0 << Leaves::Installed;
        QTest::newRow("install while the game runs")
            << false << true << true << "en_US.UTF-8" << 2 << Leaves::Unchanged;
        QTest::newRow("uninstall while the game runs")
            << true << true << true << "" << 2 << Leaves::Unchanged;
        QTest::newRow("uninstall") << true << true << false << "" << 0 << Leaves::Removed;
    }
    void installerFinishesWhatItReports() {
        QFETCH(bool, uninstall);
        QFETCH(bool, installedBefore);
        QFETCH(bool, gameRuns);
        QFETCH(QString, locale);
        QFETCH(int, exitCode);
        QFETCH(Leaves, leaves);
        const QString uninstaller = "C:\\Program Files\\Life\\uninstall.exe";
        int code = -1;
        if (installedBefore != QFileInfo::exists(InstalledPath("life.exe"))) {
            RunBeside({installedBefore ? Installer : uninstaller, "/S"}, &code);
            QuietPrefix();
            QCOMPARE(code, 0);
        }
        QProcess life;
        QString window;
        const auto close = qScopeGuard([&] {
            if (life.state() != QProcess::NotRunning) {
                Close(life, window);
            }
        });
        if (gameRuns) {
            QVERIFY(Start(life, "C:\\Program Files\\Life\\life.exe", window));
            // An earlier copy: its files and its entry as that one left them.
            const QDateTime earlier(QDate(2001, 1, 1), QTime(12, 0), Qt::UTC);
            for (const char* file : {"life.exe", "LICENSE.txt", "uninstall.exe"}) {
                QFile installed(InstalledPath(file));
                QVERIFY(installed.open(QIODevice::ReadOnly));
                QVERIFY(installed.setFileTime(earlier, QFileDevice::FileModificationTime));
            }
            RunBeside({"reg", "add", QString(UninstallKey) + "\\Life", "/v", "DisplayVersion", "/d",
                       "0.9", "/f"});
        }
        const Installed before = WhatIsInstalled();
        QProcessEnvironment environment = Wine(prefix_.path());
        if (!locale.isEmpty()) {
            environment.insert("LC_ALL", locale);
        }
        QElapsedTimer took;
        took.start();
        RunBeside({uninstall ? uninstaller : Installer, "/S"}, &code, environment);
        if (!gameRuns) {
            QuietPrefix(); // what the program started to finish its job, too
        }
        qInfo("exit code %d after %lld ms", code, took.elapsed());
        QCOMPARE(code, exitCode);
        const Installed after = WhatIsInstalled();
        switch (leaves) {
        case Leaves::Unchanged:
            QVERIFY(after == before);
            QCOMPARE(after.version, QString("0.9"));
            break;
        case Leaves::Installed: {
            const std::map<QString, QDateTime> files = after.files;
            QCOMPARE(files.size(), std::size_t(3));
            for (const char* file : {"life.exe", "LICENSE.txt", "uninstall.exe"}) {
                QVERIFY2(files.count(file) == 1, file);
            }
            QVERIFY(after.link);
            QCOMPARE(after.entries, 1);
            QCOMPARE(after.version, QString(LIFE_VERSION));
            QCOMPARE(after.publisher, QString("The Life developers"));
            qint64 bytes = 0;
            for (const auto& [file, time] : files) {
                bytes += QFileInfo(InstalledPath(file)).size();
            }
            QCOMPARE(after.size.toLongLong(nullptr, 16), bytes / 1024);
            QCOMPARE(after.language, locale.startsWith("ru") ? QString("0x419") : QString("0x409"));
            break;
        }
        case Leaves::Removed:
            QVERIFY(after.files.empty());
            QVERIFY(!QDir(PrefixPath("Program Files/Life")).exists());
            QVERIFY(!after.link);
            QCOMPARE(after.entries, 0);
            QVERIFY(after.language.isEmpty());
            break;
        }
    }
};

OPENBOX_TEST_MAIN(WineTest)

#include "wine_test.moc"
