// The real game under a real X server and window manager, driven by real pointer input, and
// checked by what the screen shows. Starts its own Xvfb and openbox.
#include "ClientArea.h"
#include "Unit1.h"
#include "painter.h"

#include "X11Session.h"

#include <QApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>

using x11::ClickAt;
using x11::Run;
using x11::WaitFor;

namespace {

constexpr QRgb SkyBlue = qRgb(166, 202, 240);

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

    QProcess life_;
    QString window_;           // the game's X window: menu bar and client area
    QPoint corner_;            // its position on the screen
    TForm1* layout_ = nullptr; // an unshown twin, to know where the menu items stand
    int menuHeight_ = 0;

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
            corner_ = x11::WindowCorner(window_);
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

int main(int argc, char* argv[]) {
    const x11::Session session;
    if (!session.Started()) {
        qFatal("Xvfb or openbox could not start");
    }
    QApplication application(argc, argv);
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
