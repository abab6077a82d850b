// The game heard through Orca: the real program and the real screen reader, each on an X server,
// a session bus, an accessibility bus and a speech-dispatcher of this suite's own, the speech
// going to a null sound device. What Orca spoke is read from its debug file once it has ended,
// for it writes the file out in blocks.
#include "BusSession.h"
#include "Keys.h"
#include "X11Session.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>

using x11::Run;

namespace {

// The speech-dispatcher that Orca starts for itself: its sound to nowhere (or Orca blocks on
// speech), through the espeak-ng voice.
void WriteSpeechConfiguration(const QString& home) {
    QFile sound(home + "/.asoundrc");
    sound.open(QIODevice::WriteOnly);
    sound.write("pcm.!default { type null }\n");
    const QString dir = qEnvironmentVariable("XDG_CONFIG_HOME") + "/speech-dispatcher";
    QDir().mkpath(dir);
    QFile speechd(dir + "/speechd.conf");
    speechd.open(QIODevice::WriteOnly);
    speechd.write("AudioOutputMethod \"alsa\"\n"
                  "AudioALSADevice \"null\"\n"
                  "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
                  "DefaultModule espeak-ng\n");
}

// Orca's utterances from its debug file, in order: "SPEECH OUTPUT: 'Поле.'" gives "Поле".
QStringList Spoken(const QString& debugFile) {
    QFile file(debugFile);
    file.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression line("SPEECH OUTPUT: '(.*)' ?\\{'established'");
    QStringList spoken;
    for (const QRegularExpressionMatch& match : line.globalMatch(text)) {
        QString utterance = match.captured(1).trimmed();
        spoken << (utterance.endsWith('.') ? utterance.chopped(1) : utterance);
    }
    return spoken;
}

// Waits until the file has stopped growing for a while, ten seconds at most: Orca is done with
// what the last key brought.
void WaitQuiet(const QString& path) {
    constexpr int Step = 100, Quiet = 1000, Longest = 10000;
    qint64 size = -1;
    int still = 0;
    for (int waited = 0; waited < Longest && still < Quiet; waited += Step) {
        const qint64 now = QFileInfo(path).size();
        still = now == size ? still + Step : 0;
        size = now;
        QTest::qWait(Step);
    }
}

} // namespace

class OrcaTest : public QObject {
    Q_OBJECT

    QString home_;
    QProcess orca_, life_;
    QString window_;
    QStringList spoken_; // what Orca said of the whole game

    QString DebugFile() const { return home_ + "/orca.debug"; }
    // Each key once Orca has fallen quiet after the one before.
    void Keys(const QString& keys) {
        for (const QString& key : keys.split(' ')) {
            x11::TypeKeys(window_, key);
            WaitQuiet(DebugFile());
        }
    }
    // The position of the first of these utterances, in this order, from `from` on; -1 when
    // one is missing.
    qsizetype Find(const QStringList& utterances, qsizetype from) const {
        for (const QString& utterance : utterances) {
            from = spoken_.indexOf(utterance, from);
            if (from < 0) {
                return -1;
            }
            ++from;
        }
        return from - 1;
    }

  public:
    explicit OrcaTest(QString home) : home_(std::move(home)) {}

  private slots:
    // A whole game: the board prepared from the menu, cells set with the arrows and Space, the
    // count asked for, the game started and left to run. Orca is asked only at the end.
    void initTestCase() {
        // Orca starts only where no other Orca of the same user runs: the player's own, say.
        if (!Run("pgrep", {"-u", QString::number(getuid()), "-x", "orca"}).isEmpty()) {
            QSKIP("another Orca of this user is running, and Orca runs once a user");
        }
        WriteSpeechConfiguration(home_);
        orca_.start("orca", {"-u", home_ + "/orca", "--debug-file=" + DebugFile()});
        QVERIFY(orca_.waitForStarted());
        QVERIFY(x11::WaitFor([this] { return QFileInfo(DebugFile()).size() > 0; }));
        WaitQuiet(DebugFile());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        life_.setProcessEnvironment(environment);
        life_.start(QStringLiteral(LIFE_BINARY), {});
        QVERIFY(life_.waitForStarted());
        QVERIFY(x11::WaitFor([this] { return !(window_ = x11::FindWindow("Form1")).isEmpty(); }));
        WaitQuiet(DebugFile());

        Keys("F10 Right Right Right Return");             // Задать точки
        Keys("Right Down space Right space Right space"); // a blinker in row 2, columns 2 to 4
        Keys("Down Down Down g");                         // beside it, the count
        Keys("F10 Return");                               // Начать игру
        // The game's own time: five generations or so, the cursor's cell dead in all of them; then
        // back on the blinker, where every generation turns the cell.
        QTest::qWait(3000);
        Keys("g Up Up Up");
        QTest::qWait(2000);
        life_.terminate();
        QVERIFY(life_.waitForFinished(10000));
        orca_.terminate();
        QVERIFY(orca_.waitForFinished(10000));
        spoken_ = Spoken(DebugFile());
        std::fprintf(stderr, "Orca spoke:\n%s\n", qPrintable(spoken_.join('\n')));
        QVERIFY(!spoken_.isEmpty());
    }
    void cleanupTestCase() {
        support::Stop(life_);
        support::Stop(orca_);
        // The speech-dispatcher that Orca started, if it has not ended with it.
        QFile pid(qEnvironmentVariable("XDG_RUNTIME_DIR") +
                  "/speech-dispatcher/pid/speech-dispatcher.pid");
        if (pid.open(QIODevice::ReadOnly)) {
            if (const int speechd = pid.readAll().trimmed().toInt(); speechd > 0) {
                kill(speechd, SIGTERM);
            }
        }
    }

    // The command that prepares the board, then the focus back on the board's first cell.
    void preparedBoardSpeaksItsFirstCell() {
        QVERIFY(Find({"Задать точки", "Поле", "Столбец 1, строка 1: мертвая"}, 0) >= 0);
    }

    // Each arrow speaks the new cell, Space the cell's new state.
    void arrowsAndSpaceSpeakTheCell() {
        QVERIFY(Find({"Столбец 1, строка 1: мертвая", "Столбец 2, строка 1: мертвая",
                      "Столбец 2, строка 2: мертвая", "Столбец 2, строка 2: живая",
                      "Столбец 3, строка 2: мертвая", "Столбец 3, строка 2: живая",
                      "Столбец 4, строка 2: мертвая", "Столбец 4, строка 2: живая",
                      "Столбец 4, строка 3: мертвая", "Столбец 4, строка 4: мертвая",
                      "Столбец 4, строка 5: мертвая"},
                     0) >= 0);
    }

    // The count key speaks the count as it is, before the game and while it runs; the ticks
    // that leave the cursor's cell as it was add nothing between.
    void countKeySpeaksTheCountAndTicksAddNothing() {
        const qsizetype before =
            Find({"Столбец 4, строка 5: мертвая", "notification Поколение:"}, 0);
        QVERIFY(before >= 0);
        const qsizetype started = Find({"Начать игру", "Столбец 4, строка 5: мертвая"}, before);
        QVERIFY(started >= 0);
        static const QRegularExpression count("^notification Поколение: (\\d+)$");
        qsizetype told = started + 1;
        while (told < spoken_.size() && !count.match(spoken_[told]).hasMatch()) {
            ++told;
        }
        QVERIFY2(told < spoken_.size(), "no count told while the game runs");
        QVERIFY(count.match(spoken_[told]).captured(1).toInt() >= 3);
        // Between the start and the count, the key's echo alone.
        QCOMPARE(spoken_.mid(started + 1, told - started - 1), QStringList{"g"});
    }

    // Back on the blinker's end, which every generation turns, each tick speaks the cell.
    void tickThatChangesTheCursorsCellSpeaksIt() {
        const QString alive = "Столбец 4, строка 2: живая", dead = "Столбец 4, строка 2: мертвая";
        const qsizetype count = Find({"Начать игру", "g"}, 0);
        const qsizetype reached = Find({"Столбец 4, строка 3: мертвая"}, count);
        QVERIFY(count >= 0 && reached >= 0);
        const QStringList ticks = spoken_.mid(reached + 1, 3);
        QCOMPARE(ticks.size(), 3);
        const bool first = ticks[0] == alive;
        QCOMPARE(ticks,
                 (QStringList{first ? alive : dead, first ? dead : alive, first ? alive : dead}));
    }
};

int main(int argc, char* argv[]) {
    const x11::Session display;
    const support::BusSession bus;
    if (!display.Started() || !bus.Started()) {
        std::fprintf(stderr, "no X server or no session bus\n");
        return 1;
    }
    QApplication application(argc, argv);
    OrcaTest test(bus.Home());
    return QTest::qExec(&test, argc, argv);
}

#include "orca_test.moc"
