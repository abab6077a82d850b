// The game at its limits: a million generations with no growth in memory, and the counter
// passing its 32-bit limit.
#include "GameFixture.h"
#include "OffscreenMain.h"

#include <QFile>
#include <QTest>

#include <climits>
#include <random>

namespace {

// Resident memory in KiB.
long ResidentKiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

bool Sanitized() {
    return qEnvironmentVariableIsSet("LIFE_SANITIZED");
}

} // namespace

class LimitsTest : public QObject {
    Q_OBJECT

  private slots:
    void counterWrapsAtItsLimit() {
        GameFixture game;
        game.form->N4Click();
        game.form->N1Click();
        Generation = INT32_MAX - 1;
        const QStringList expected{"2147483647", "-2147483648", "-2147483647"};
        for (const QString& caption : expected) {
            game.form->Timer1Timer();
            QCOMPARE(game.form->Labelpok->text(), caption);
        }
        QCOMPARE(Generation, INT32_MIN + 1);
    }

    // Every tick of a long game: step, discs, counter and label. The sanitizers keep freed
    // memory aside on purpose, so under them the run is shorter and memory is not judged.
    void millionGenerationsInConstantMemory() {
        const int generations = Sanitized() ? 10000 : 1000000;
        GameFixture game;
        TForm1& form = *game.form;
        form.N4Click();
        std::mt19937 random(1);
        for (int c = 0; c < BoardCols; ++c) {
            for (int r = 0; r < BoardRows; ++r) {
                if (random() % 3 == 0) {
                    form.FormClick(c, r);
                }
            }
        }
        form.N1Click();
        constexpr int WarmUp = 1000;
        for (int i = 0; i < WarmUp; ++i) {
            form.Timer1Timer();
        }
        const long before = ResidentKiB();
        for (int i = WarmUp; i < generations; ++i) {
            form.Timer1Timer();
        }
        const long after = ResidentKiB();
        QCOMPARE(Generation, generations);
        QCOMPARE(form.Labelpok->text(), QString::number(generations));
        if (!Sanitized()) {
            QVERIFY2(after - before < 256,
                     qPrintable(QString("grew from %1 KiB to %2 KiB").arg(before).arg(after)));
        }
    }
};

OFFSCREEN_TEST_MAIN(LimitsTest)
#include "limits_test.moc"
