// The real game under a real X server and window manager, driven by real pointer input, and
// checked by what the screen shows. Starts its own Xvfb and openbox.
#include "ClientArea.h"
#include "Unit1.h"
#include "painter.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <csignal>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr QRgb SkyBlue = qRgb(166, 202, 240);

pid_t Spawn(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Waits up to ten seconds for condition, letting events run.
bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 200; ++i) {
        if (condition()) {
            return true;
        }
        QTest::qWait(50);
    }
    return condition();
}

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

    QProcess life_;
    QString window_;           // the game's X window: menu bar and client area
    QPoint corner_;            // its position on the screen
    TForm1* layout_ = nullptr; // an unshown twin, to know where the menu items stand
    int menuHeight_ = 0;

    QPoint WindowCorner() {
        const QString info = Run("xwininfo", {"-id", window_});
        const auto number = [&info](const QString& label) {
            return QRegularExpression(label + ":\\s+(-?\\d+)").match(info).captured(1).toInt();
        };
        return QPoint(number("Absolute upper-left X"), number("Absolute upper-left Y"));
    }
    bool Viewable() { return Run("xwininfo", {"-id", window_}).contains("IsViewable"); }
    QImage Client() {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, corner_.x(), corner_.y() + menuHeight_, 677, 545)
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QRgb Disc(const QImage& client, int c, int r) {
        return client.pixel(BoardOrigin + CellSize * c + 10, BoardOrigin + CellSize * r + 10);
    }
    void ClickAt(QPoint screen) {
        Run("xdotool",
            {"mousemove", QString::number(screen.x()), QString::number(screen.y()), "click", "1"});
    }
    void ClickMenu(QAction* item) {
        ClickAt(corner_ + layout_->MainMenu1->actionGeometry(item).center());
    }
    void ClickCell(int c, int r) {
        ClickAt(corner_ + QPoint(0, menuHeight_) +
                QPoint(BoardOrigin + CellSize * c + 10, BoardOrigin + CellSize * r + 10));
    }
    bool Blinker(const QImage& client, bool vertical) {
        const bool across = Disc(client, 10, 10) == Black && Disc(client, 12, 10) == Black;
        const bool down = Disc(client, 11, 9) == Black && Disc(client, 11, 11) == Black;
        return Disc(client, 11, 10) == Black && (vertical ? down && !across : across && !down);
    }

  private slots:
    void initTestCase() {
        layout_ = new TForm1;
        layout_->layout()->activate();
        menuHeight_ = layout_->Client->geometry().top();

        life_.start(QStringLiteral(LIFE_BINARY), {});
        QVERIFY(life_.waitForStarted());
        QVERIFY(WaitFor([this] {
            window_ = Run("xdotool", {"search", "--name", "^Form1$"}).section('\n', 0, 0);
            return !window_.isEmpty() && Viewable();
        }));
    }
    void cleanupTestCase() {
        delete layout_;
        if (life_.state() != QProcess::NotRunning) {
            life_.kill();
            life_.waitForFinished();
        }
    }

    // The frame's outer corner stands where asked, whatever the window manager's frame is.
    void windowStandsAtItsPlace() {
        QVERIFY(WaitFor([this] {
            const QStringList extents =
                Run("xprop", {"-id", window_, "_NET_FRAME_EXTENTS"}).section('=', 1).split(',');
            corner_ = WindowCorner();
            return extents.size() == 4 &&
                   corner_ - QPoint(extents[0].toInt(), extents[2].toInt()) == TForm1::OuterCorner;
        }));
        const QString info = Run("xwininfo", {"-id", window_});
        QVERIFY(info.contains(QRegularExpression("Width: 677\\b")));
        QVERIFY(info.contains(QString("Height: %1").arg(menuHeight_ + 545)));
        const QImage client = Client();
        QCOMPARE(client.pixel(20, 20), SkyBlue);
        QCOMPARE(client.pixel(640, 500), SkyBlue);
    }

    void playAGame() {
        ClickMenu(layout_->N4);
        QVERIFY(WaitFor([this] {
            const QImage client = Client();
            return client.pixel(15, 15) == Black && client.pixel(25, 25) == White &&
                   client.pixel(35, 100) == Black && client.pixel(654, 514) == Black;
        }));
        for (int c : {10, 11, 12}) {
            ClickCell(c, 10);
        }
        ClickCell(3, 20);
        ClickCell(3, 20); // a double click toggles once
        QVERIFY(WaitFor([this] { return Blinker(Client(), false); }));
        QVERIFY(WaitFor([this] { return Disc(Client(), 3, 20) == Black; }));
        QTest::qWait(2 * QApplication::doubleClickInterval());
        ClickCell(3, 20); // a click of its own toggles back
        QVERIFY(WaitFor([this] { return Disc(Client(), 3, 20) == White; }));

        ClickMenu(layout_->N1);
        QVERIFY(WaitFor([this] { return Blinker(Client(), true); }));
        QVERIFY(WaitFor([this] { return Blinker(Client(), false); }));
        ClickMenu(layout_->N2);
        QTest::qWait(700); // a tick that was under way has come
        const QImage paused = Client();
        QVERIFY(Blinker(paused, false) || Blinker(paused, true));
        if (!qEnvironmentVariableIsEmpty("LIFE_SCREENSHOT")) {
            QGuiApplication::primaryScreen()
                ->grabWindow(0, corner_.x(), corner_.y(), 677, menuHeight_ + 545)
                .save(qEnvironmentVariable("LIFE_SCREENSHOT"));
        }

        // Minimised and restored, the window shows the same board.
        Run("xdotool", {"windowminimize", window_});
        QVERIFY(WaitFor([this] { return !Viewable(); }));
        Run("xdotool", {"windowactivate", window_});
        QVERIFY(WaitFor([this] { return Viewable(); }));
        QVERIFY(WaitFor([this, &paused] { return Client() == paused; }));
    }

    void exitEndsTheProgram() {
        ClickMenu(layout_->N6);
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
            window = Run("xdotool", {"search", "--onlyvisible", "--name", "^Form1$"});
            return !window.isEmpty();
        }));
        Run("xdotool", {"windowactivate", "--sync", window, "key", "--clearmodifiers", "alt+F4"});
        QVERIFY(life.waitForFinished(10000));
        QCOMPARE(life.exitCode(), 0);
    }
};

// A display of our own: the first free number from 90, with openbox managing its windows.
int main(int argc, char* argv[]) {
    int display = 90;
    while (QFile::exists(QString("/tmp/.X%1-lock").arg(display))) {
        ++display;
    }
    const std::string name = QString(":%1").arg(display).toStdString();
    const pid_t xvfb = Spawn({"Xvfb", name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (xvfb < 0) {
        qFatal("Xvfb could not start");
    }
    setenv("DISPLAY", name.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    for (int i = 0; i < 100 && !QFile::exists(QString("/tmp/.X11-unix/X%1").arg(display)); ++i) {
        usleep(50000);
    }
    const pid_t openbox = Spawn({"openbox"});
    usleep(500000); // openbox takes over the screen before windows appear

    int result = 0;
    {
        QApplication application(argc, argv);
        WindowTest test;
        result = QTest::qExec(&test, argc, argv);
    }
    for (pid_t pid : {openbox, xvfb}) {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    return result;
}

#include "window_test.moc"
