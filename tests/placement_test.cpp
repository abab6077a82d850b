// Where the real game's frame stands on screens too small for it: under openbox, on an Xvfb of
// each size, with a panel along the bottom where openbox keeps room for one, and with a scale
// factor. The frame moves left and up just enough to lie wholly in the screen's free area, and
// where even that is not enough the whole window is zoomed down to fit it. The window manager's
// frame is known only once it has framed the window, so this is the place that the second
// placement, made then, gives.
#include "Unit1.h"
#include "WindowPlacement.h"
#include "X11Session.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

using x11::Describe;
using x11::Frame;
using x11::Run;
using x11::WaitFor;

namespace {

// Starts the game with environment, and gives its window once it is there.
QString StartGame(QProcess& life, const QProcessEnvironment& environment) {
    life.setProcessEnvironment(environment);
    life.start(QStringLiteral(LIFE_BINARY), {});
    QString window;
    if (life.waitForStarted()) {
        WaitFor([&window] { return !(window = x11::FindWindow("Form1")).isEmpty(); });
    }
    return window;
}

// The X screen takes a new size: a mode of that name and timings, made on the first call.
void SwitchScreen(const QString& mode, const QStringList& timings) {
    Run("xrandr", QStringList{"--newmode", mode} + timings);
    Run("xrandr", {"--addmode", "screen", mode});
    Run("xrandr", {"--output", "screen", "--mode", mode});
}

} // namespace

class PlacementTest : public QObject {
    Q_OBJECT

    QTemporaryDir config_;

  private slots:
    void frameLiesOnTheScreen_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("panel"); // along the bottom, in the screen's pixels
        QTest::addColumn<QString>("scale");
        QTest::addColumn<bool>("zoomed");
        QTest::newRow("1280 x 1024") << QSize(1280, 1024) << 0 << "" << false;
        // The window alone fits from (523, 373), only its frame does not: placed once framed.
        QTest::newRow("1280 x 950") << QSize(1280, 950) << 0 << "" << false;
        QTest::newRow("1024 x 768") << QSize(1024, 768) << 0 << "" << false;
        QTest::newRow("800 x 600") << QSize(800, 600) << 0 << "" << false;
        QTest::newRow("800 x 600, 40-px panel") << QSize(800, 600) << 40 << "" << true;
        QTest::newRow("640 x 480") << QSize(640, 480) << 0 << "" << true;
        QTest::newRow("1920 x 1080 at 2") << QSize(1920, 1080) << 0 << "2" << true;
        QTest::newRow("1920 x 1080 at 1.5") << QSize(1920, 1080) << 0 << "1.5" << false;
        QTest::newRow("1920 x 1080 at 2.5") << QSize(1920, 1080) << 0 << "2.5" << true;
        QTest::newRow("1920 x 1080 at 3") << QSize(1920, 1080) << 0 << "3" << true;
        QTest::newRow("1920 x 1080 at 1.25") << QSize(1920, 1080) << 0 << "1.25" << false;
        QTest::newRow("1920 x 1080 at 2.75, 40-px panel")
            << QSize(1920, 1080) << 40 << "2.75" << true;
        QTest::newRow("1366 x 768 at 1.75, 40-px panel")
            << QSize(1366, 768) << 40 << "1.75" << true;
        // The largest scale on the smaller screen: zoomed the most, up to its bottom edge.
        QTest::newRow("1366 x 768 at 3") << QSize(1366, 768) << 0 << "3" << true;
    }
    void frameLiesOnTheScreen() {
        QFETCH(QSize, screen);
        QFETCH(int, panel);
        QFETCH(QString, scale);
        QFETCH(bool, zoomed);
        // Openbox keeps the panel's room free as its margin: the screen's free area is less it.
        QFile defaults("/etc/xdg/openbox/rc.xml");
        QVERIFY(defaults.open(QIODevice::ReadOnly));
        QString rc = QString::fromUtf8(defaults.readAll());
        rc.replace("<bottom>0</bottom>", QString("<bottom>%1</bottom>").arg(panel));
        QFile config(config_.filePath("rc.xml"));
        QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        config.write(rc.toUtf8());
        config.close();
        const x11::Session session(
            {"openbox", "--config-file", config.fileName().toStdString()},
            QString("%1x%2x24").arg(screen.width()).arg(screen.height()).toStdString());
        QVERIFY(session.Started());

        QProcess life;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!scale.isEmpty()) {
            environment.insert("QT_SCALE_FACTOR", scale);
        }
        const auto stop = qScopeGuard([&life] { support::Stop(life); });
        const QString window = StartGame(life, environment);
        QVERIFY(!window.isEmpty());

        const QRect free(0, 0, screen.width(), screen.height() - panel);
        const double ratio = scale.isEmpty() ? 1 : scale.toDouble();
        QRect frame, expected;
        const bool placed = WaitFor([&] {
            frame = Frame(window);
            // Its own corner, scaled, where the frame fits from there: a logical pixel's
            // rounding left or up of it at most.
            expected =
                QRect(WindowPlacement::FrameCorner(TForm1::OuterCorner * ratio, free, frame.size()),
                      frame.size());
            const QPoint off = expected.topLeft() - frame.topLeft();
            return free.contains(frame) && off.x() >= 0 && off.y() >= 0 && off.x() < ratio + 1 &&
                   off.y() < ratio + 1 &&
                   (frame.width() < qFloor(TForm1::ClientSize.width() * ratio)) == zoomed;
        });
        QVERIFY2(placed, qPrintable("frame at " + Describe(frame) + ", expected at " +
                                    Describe(expected) + " in " + Describe(free)));
        // And there it stays: a frame that the window manager changes later, or a placement
        // made again, would leave it where the first look did not see.
        QTest::qWait(1000);
        QCOMPARE(Describe(Frame(window)), Describe(frame));
        if (zoomed) { // the largest zoom that fits: it fills the free area in one direction
            QVERIFY(frame.right() >= free.right() - 4 * ratio ||
                    frame.bottom() >= free.bottom() - 4 * ratio);
        }
    }

    // The screen shrinks under the window, and grows again. A window too large for it is zoomed
    // down onto it; one that fits where the user moved it stays as far as it still fits there,
    // and moves left just enough where it does not: it does not jump to its own corner. Grown
    // again, the screen gets the window back at its own size where it stands.
    void refitsWhenTheScreenChanges_data() {
        QTest::addColumn<QPoint>("movedTo"); // where the user puts the frame first; null: nowhere
        QTest::addColumn<QSize>("smaller");
        QTest::addColumn<QStringList>("timings"); // xrandr's for that size
        QTest::addColumn<bool>("zoomed");
        QTest::newRow("too small: zoomed onto it")
            << QPoint() << QSize(640, 480)
            << QStringList{"25.17", "640", "656", "752", "800", "480", "490", "492", "525"} << true;
        QTest::newRow("moved by the user: moves only as far as it must")
            << QPoint(500, 40) << QSize(1024, 768)
            << QStringList{"65.00", "1024", "1048", "1184", "1344", "768", "771", "777", "806"}
            << false;
    }
    void refitsWhenTheScreenChanges() {
        QFETCH(QPoint, movedTo);
        QFETCH(QSize, smaller);
        QFETCH(QStringList, timings);
        QFETCH(bool, zoomed);
        const x11::Session session;
        QVERIFY(session.Started());
        QProcess life;
        const auto stop = qScopeGuard([&life] { support::Stop(life); });
        const QString window = StartGame(life, QProcessEnvironment::systemEnvironment());
        QVERIFY(!window.isEmpty());
        QVERIFY(WaitFor([&window] { return Frame(window).topLeft() == TForm1::OuterCorner; }));
        QRect before = Frame(window);
        if (!movedTo.isNull()) {
            Run("xdotool",
                {"windowmove", window, QString::number(movedTo.x()), QString::number(movedTo.y())});
            QVERIFY(WaitFor([&] {
                before = Frame(window);
                return before.isValid() && before.topLeft() != TForm1::OuterCorner;
            }));
            // too far right for the smaller screen, high enough
            QVERIFY(before.right() >= smaller.width() && before.bottom() < smaller.height());
        }
        SwitchScreen(QString("%1x%2").arg(smaller.width()).arg(smaller.height()), timings);
        const QRect screen(QPoint(0, 0), smaller);
        QRect frame;
        if (zoomed) {
            QVERIFY2(WaitFor([&] {
                         frame = Frame(window);
                         return screen.contains(frame) && frame.right() == screen.right();
                     }),
                     qPrintable(Describe(frame)));
            QVERIFY(frame.width() < before.width());
        } else {
            const QRect kept(QPoint(smaller.width() - before.width(), before.y()), before.size());
            QVERIFY2(WaitFor([&] { return (frame = Frame(window)) == kept; }),
                     qPrintable(Describe(frame) + ", expected " + Describe(kept)));
        }
        Run("xrandr", {"--output", "screen", "--mode", "1280x1024"});
        QVERIFY2(WaitFor([&] { return Frame(window) == QRect(frame.topLeft(), before.size()); }),
                 qPrintable(Describe(Frame(window))));
    }
};

QTEST_GUILESS_MAIN(PlacementTest)
#include "placement_test.moc"
