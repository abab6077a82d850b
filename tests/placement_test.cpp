// Where the real game's frame stands on screens too small for the usual place: under openbox,
// on an Xvfb of each size, the frame moves left and up just enough to lie wholly on the screen.
// The window manager's frame is known only once it has framed the window, so this is the place
// that the second placement, made then, gives.
#include "Unit1.h"
#include "X11Session.h"

#include <QCoreApplication>
#include <QTest>

using x11::Run;
using x11::WaitFor;

class PlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void frameLiesOnTheScreen_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1024 x 768") << QSize(1024, 768);
        QTest::newRow("800 x 600") << QSize(800, 600);
    }
    void frameLiesOnTheScreen() {
        QFETCH(QSize, screen);
        const std::string size =
            std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24";
        const x11::Session session("openbox", size.c_str());
        QVERIFY(session.Started());
        QProcess life;
        life.start(QStringLiteral(LIFE_BINARY), {});
        QVERIFY(life.waitForStarted());
        QString window;
        QVERIFY(WaitFor([&window] { return !(window = x11::FindWindow("Form1")).isEmpty(); }));
        QRect frame, expected;
        const bool placed = WaitFor([&] {
            const QStringList extents =
                Run("xprop", {"-id", window, "_NET_FRAME_EXTENTS"}).section('=', 1).split(',');
            const QString info = Run("xwininfo", {"-id", window});
            const auto number = [&info](const QString& label) {
                return QRegularExpression(label + ":\\s+(-?\\d+)").match(info).captured(1).toInt();
            };
            if (extents.size() != 4) {
                return false;
            }
            const int left = extents[0].toInt(), right = extents[1].toInt();
            const int top = extents[2].toInt(), bottom = extents[3].toInt();
            frame =
                QRect(number("Absolute upper-left X") - left, number("Absolute upper-left Y") - top,
                      number("Width") + left + right, number("Height") + top + bottom);
            expected =
                QRect(TForm1::FrameCorner(QRect(QPoint(0, 0), screen), frame.size()), frame.size());
            return frame == expected;
        });
        QVERIFY2(placed, qPrintable(QString("frame at %1,%2 %3 x %4, expected at %5,%6")
                                        .arg(frame.x())
                                        .arg(frame.y())
                                        .arg(frame.width())
                                        .arg(frame.height())
                                        .arg(expected.x())
                                        .arg(expected.y())));
        QVERIFY(QRect(QPoint(0, 0), screen).contains(frame));
        QVERIFY(frame.x() < TForm1::OuterCorner.x() && frame.y() < TForm1::OuterCorner.y());
        life.kill();
        life.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(PlacementTest)
#include "placement_test.moc"
