// The game heard through Orca: the real program and the real screen reader, each on an X server,
// a session bus, an accessibility bus and a speech-dispatcher of this suite's own, the speech
// played in real time by a sound card of its own (speech_sink), as a player hears it. The game
// starts first and Orca after it, as a screen reader started later meets it. What Orca spoke
// and did is read from its debug file once it has ended, for it writes the file out in blocks.
#include "BusSession.h"
#include "Keys.h"
#include "X11Session.h"

#include <QApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>

using x11::Run;

namespace {

// The speech-dispatcher that Orca starts for itself, through the espeak-ng voice: its sound to
// the pipe that speech_sink plays at the audio rate, 22050 samples a second of 16 bits.
void WriteSpeechConfiguration(const QString& home, const QString& pipe) {
    QFile sound(home + "/.asoundrc");
    sound.open(QIODevice::WriteOnly);
    sound.write(("pcm.!default { type plug slave { pcm \"sink\" rate 22050 channels 1 "
                 "format S16_LE } }\n"
                 "pcm.sink { type file slave.pcm null file \"" +
                 pipe + "\" format raw }\n")
                    .toUtf8());
    const QString dir = qEnvironmentVariable("XDG_CONFIG_HOME") + "/speech-dispatcher";
    QDir().mkpath(dir);
    QFile speechd(dir + "/speechd.conf");
    speechd.open(QIODevice::WriteOnly);
    speechd.write("AudioOutputMethod \"alsa\"\n"
                  "AudioALSADevice \"default\"\n"
                  "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
                  "DefaultModule espeak-ng\n");
}

// A time of day to the millisecond, as Orca's debug file writes it ("22:53:25.759420").
QTime TimeOfDay(const QString& stamp) {
    return QTime::fromString(stamp.left(12), "HH:mm:ss.zzz");
}

// Milliseconds from one time of day to a later one, across midnight too.
int Between(QTime from, QTime to) {
    constexpr int Day = 24 * 3600 * 1000;
    return (from.msecsTo(to) + Day) % Day;
}

struct Utterance {
    QTime at;
    QString words;
};

// Orca's utterances from its debug file, in order: "SPEECH OUTPUT: 'Поле.'" gives "Поле".
QList<Utterance> Spoken(const QString& text) {
    static const QRegularExpression line(
        "^(\\d\\d:\\d\\d:\\d\\d\\.\\d+) - SPEECH OUTPUT: '(.*)' ?\\{'established'",
        QRegularExpression::MultilineOption);
    QList<Utterance> spoken;
    for (const QRegularExpressionMatch& match : line.globalMatch(text)) {
        QString words = match.captured(2).trimmed();
        spoken << Utterance{TimeOfDay(match.captured(1)),
                            words.endsWith('.') ? words.chopped(1) : words};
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
    QProcess sink_, orca_, life_;
    QString window_;
    QString debug_;           // Orca's debug file, once it has ended
    QList<Utterance> spoken_; // what Orca said of the whole game
    QStringList words_;       // the same, the words alone
    QTime orcaStarted_;       // after the game's window showed
    double backlog_ = -1;     // seconds of speech left once the game stopped
    QByteArray gameErrors_;   // the game's standard error

    QString DebugFile() const { return home_ + "/orca.debug"; }
    QString SoundLog() const { return home_ + "/sound.log"; }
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
            from = words_.indexOf(utterance, from);
            if (from < 0) {
                return -1;
            }
            ++from;
        }
        return from - 1;
    }
    // How long the speech goes on once nothing new comes: the game is stopped where it is, with
    // no key, which would cut the speech short, and the sound card heard until it is quiet, for
    // fifteen seconds at most (-1: it was still speaking then).
    double SpeechLeft() {
        const double stopped = double(QDateTime::currentMSecsSinceEpoch()) / 1000;
        kill(pid_t(life_.processId()), SIGSTOP);
        constexpr int Longest = 15000, Quiet = 2000;
        double left = -1;
        for (int waited = 0; waited < Longest && left < 0; waited += 100) {
            QTest::qWait(100);
            QFile file(SoundLog());
            file.open(QIODevice::ReadOnly);
            const QStringList lines =
                QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
            const QStringList last = lines.isEmpty() ? QStringList() : lines.last().split(' ');
            const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000;
            if (last.size() == 2 && last[0] == "end" && now - last[1].toDouble() > Quiet / 1000.0) {
                left = std::max(0.0, last[1].toDouble() - stopped);
            }
        }
        kill(pid_t(life_.processId()), SIGCONT);
        return left;
    }

  public:
    explicit OrcaTest(QString home) : home_(std::move(home)) {}

  private slots:
    // A whole game: the game started, then Orca; the board prepared from the menu, cells set
    // with the arrows and Space, the count asked for, the game started and left to run a
    // minute with the cursor on a cell that every generation turns; the speech heard out; then
    // flat review, on and off. Orca is asked only at the end.
    void initTestCase() {
        // Orca starts only where no other Orca of the same user runs: the player's own, say.
        if (!Run("pgrep", {"-u", QString::number(getuid()), "-x", "orca"}).isEmpty()) {
            QSKIP("another Orca of this user is running, and Orca runs once a user");
        }
        const QString pipe = home_ + "/sound.pipe";
        sink_.start(QStringLiteral(SPEECH_SINK), {pipe, SoundLog()});
        QVERIFY(sink_.waitForStarted());
        QVERIFY(x11::WaitFor([&pipe] { return QFileInfo::exists(pipe); }));
        WriteSpeechConfiguration(home_, pipe);

        // As a player starts it: nothing in its environment asks it to join the bus.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        life_.setProcessEnvironment(environment);
        life_.start(QStringLiteral(LIFE_BINARY), {});
        QVERIFY(life_.waitForStarted());
        QVERIFY(x11::WaitFor([this] { return !(window_ = x11::FindWindow("Form1")).isEmpty(); }));

        orcaStarted_ = QTime::currentTime();
        orca_.start("orca", {"-u", home_ + "/orca", "--debug-file=" + DebugFile()});
        QVERIFY(orca_.waitForStarted());
        QVERIFY(x11::WaitFor([this] { return QFileInfo(DebugFile()).size() > 0; }));
        WaitQuiet(DebugFile());

        Keys("F10 Right Right Right Return");             // Задать точки
        Keys("Right Down space Right space Right space"); // a blinker in row 2, columns 2 to 4
        Keys("Down Down Down g");                         // beside it, the count
        Keys("F10 Return");                               // Начать игру
        // The game's own time: five generations or so, the cursor's cell dead in all of them; then
        // back on the blinker, where every generation turns the cell, for a minute.
        QTest::qWait(3000);
        Keys("g Up Up Up");
        QTest::qWait(60000);
        backlog_ = SpeechLeft();
        Keys("KP_Subtract KP_Subtract"); // flat review, on and off
        life_.terminate();
        QVERIFY(life_.waitForFinished(10000));
        gameErrors_ = life_.readAllStandardError();
        // Orca ends on SIGTERM, writing out its debug file; where it hangs instead, what it
        // wrote so far is what the cases read.
        orca_.terminate();
        if (!orca_.waitForFinished(10000)) {
            orca_.kill();
            orca_.waitForFinished();
        }
        QFile debug(DebugFile());
        debug.open(QIODevice::ReadOnly);
        debug_ = QString::fromUtf8(debug.readAll());
        spoken_ = Spoken(debug_);
        for (const Utterance& utterance : spoken_) {
            words_ << utterance.words;
        }
        std::fprintf(stderr, "Orca spoke:\n%s\n", qPrintable(words_.join('\n')));
        QVERIFY(!spoken_.isEmpty());
    }
    void cleanupTestCase() {
        for (QProcess* process : {&life_, &orca_, &sink_}) {
            support::Stop(*process);
        }
        // The speech-dispatcher that Orca started, if it has not ended with it.
        QFile pid(qEnvironmentVariable("XDG_RUNTIME_DIR") +
                  "/speech-dispatcher/pid/speech-dispatcher.pid");
        if (pid.open(QIODevice::ReadOnly)) {
            if (const int speechd = pid.readAll().trimmed().toInt(); speechd > 0) {
                kill(speechd, SIGTERM);
            }
        }
    }

    // Started after the game, Orca finds it: it speaks the game's window within seconds.
    void orcaStartedAfterTheGameHearsIt() {
        const auto window = std::find_if(spoken_.begin(), spoken_.end(), [](const Utterance& u) {
            return u.words.startsWith("Form1");
        });
        QVERIFY2(window != spoken_.end(), "Orca never spoke the game's window");
        const int took = Between(orcaStarted_, window->at);
        std::fprintf(stderr, "Orca spoke the game %d ms after it started\n", took);
        QVERIFY2(took < 10000, qPrintable(QString("%1 ms").arg(took)));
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

    // The count key speaks the count as it is, with no role word, before the game and while
    // it runs; the start is confirmed, and the ticks that leave the cursor's cell as it was add
    // nothing between.
    void countKeySpeaksTheCountAndTicksAddNothing() {
        const qsizetype before = Find({"Столбец 4, строка 5: мертвая", "Поколение: пока нет"}, 0);
        QVERIFY(before >= 0);
        const qsizetype started = Find({"Начать игру", "Игра начата"}, before);
        QVERIFY(started >= 0);
        static const QRegularExpression count("^Поколение: (\\d+)$");
        qsizetype told = started + 1;
        while (told < words_.size() && !count.match(words_[told]).hasMatch()) {
            ++told;
        }
        QVERIFY2(told < words_.size(), "no count told while the game runs");
        QVERIFY(count.match(words_[told]).captured(1).toInt() >= 3);
        // Between the start and the count, the key's echo alone.
        QCOMPARE(words_.mid(started + 1, told - started - 1), QStringList{"g"});
    }

    // Back on the blinker's end, which every generation turns, the cell's state is told at most
    // once in three seconds, and told again and again while the game runs.
    void ticksThatTurnTheCursorsCellAreToldNowAndThen() {
        const qsizetype count = Find({"Игра начата", "g"}, 0);
        QVERIFY(count >= 0);
        qsizetype reached = count;
        while (reached < words_.size() && !words_[reached].startsWith("Столбец 4, строка 2:")) {
            ++reached;
        }
        QVERIFY(reached < words_.size());
        QList<QTime> told;
        for (qsizetype i = reached + 1; i < spoken_.size(); ++i) {
            if (words_[i] == "живая" || words_[i] == "мертвая") {
                told << spoken_[i].at;
            }
        }
        QVERIFY2(told.size() >= 10, qPrintable(QString("%1 told in a minute").arg(told.size())));
        for (qsizetype i = 1; i < told.size(); ++i) {
            QVERIFY2(Between(told[i - 1], told[i]) >= 2900,
                     qPrintable(told[i - 1].toString("HH:mm:ss.zzz") + " and " +
                                told[i].toString("HH:mm:ss.zzz")));
        }
    }

    // A minute of the busiest cell, its speech played in real time: once the game stops, what
    // is left to say ends within three seconds.
    void speechKeepsUpWithARunningGame() {
        std::fprintf(stderr, "speech left once the game stopped: %.2f s\n", backlog_);
        QVERIFY2(backlog_ >= 0, "still speaking 15 s after the game stopped");
        QVERIFY(backlog_ <= 3);
    }

    // Flat review of the window is built, and its first line spoken, within two seconds.
    void flatReviewIsQuick() {
        static const QRegularExpression key("type=ATSPI_KEY_PRESSED_EVENT[^\\n]*\\n(?:[^\\n]*\\n){"
                                            "4}[^\\n]*keyval_name=\\(KP_Subtract\\)"
                                            "\\n[^\\n]*\\n[^\\n]*time=(\\d+\\.\\d+)");
        const QRegularExpressionMatch pressed = key.match(debug_);
        QVERIFY2(pressed.hasMatch(), "no flat review key in Orca's debug file");
        const QTime at =
            QDateTime::fromMSecsSinceEpoch(qint64(pressed.captured(1).toDouble() * 1000)).time();
        static const QRegularExpression built(
            "^(\\d\\d:\\d\\d:\\d\\d\\.\\d+) - FLAT REVIEW: Zones clustered",
            QRegularExpression::MultilineOption);
        const QRegularExpressionMatch done = built.match(debug_, pressed.capturedEnd());
        QVERIFY2(done.hasMatch(), "flat review never built");
        const int took = Between(at, TimeOfDay(done.captured(1)));
        std::fprintf(stderr, "flat review took %d ms\n", took);
        QVERIFY2(took <= 2000, qPrintable(QString("%1 ms").arg(took)));
    }

    // The game's standard error has no word from Qt's accessibility: no object that has gone.
    void noAccessibilityWarnings() {
        const QStringList warnings =
            QString::fromUtf8(gameErrors_).split('\n').filter("qt.accessibility");
        QVERIFY2(
            warnings.isEmpty(),
            qPrintable(
                QString("%1 warnings, the first: %2").arg(warnings.size()).arg(warnings.value(0))));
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
