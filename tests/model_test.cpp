// A long random run of commands, clicks, ticks, timer failures, minimising and restoring,
// checked after every event against a small model of the game written here from scratch.
// LIFE_MODEL_EVENTS and LIFE_MODEL_SEED choose another run; a divergence names the seed and
// the last events.
#include "GameFixture.h"
#include "OffscreenMain.h"

#include <QMessageBox>
#include <QTest>

#include <cstdint>
#include <deque>
#include <random>

namespace {

// The sizes and colours are stated here again instead of being taken from the game, so a wrong
// value there shows up as a divergence instead of being copied into the model.
constexpr int Cols = 32, Rows = 25;
// Indexed by colour number minus one, in the order of the colour commands in
// randomRunMatchesTheModel; the initial colour 5 is therefore black.
const QRgb Colours[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 255, 0), qRgb(0, 128, 0),
                        qRgb(0, 0, 0)};

// The initial values are what a new window must show, since the first comparison comes after just
// one event. timerOn and ticking are separate because a timer can be enabled and still not run:
// when none can be had, timerOn stays true while ticking is false.
struct Model {
    bool ready = false, started = false;
    bool timerOn = true, ticking = true, noTimers = false;
    int interval = 1000;
    std::int32_t generation = 0;
    QString caption;
    int colour = 5;
    bool drawn = false; // the board has been drawn at least once
    bool cells[Cols][Rows] = {};
    int failures = 0; // error boxes shown by the last event

    // ticking is cleared first, so a failed restart leaves the timer enabled but stopped. Both
    // Enable and the interval change in Tick come through here.
    bool Restart() {
        ticking = false;
        if (!timerOn) {
            return true;
        }
        if (noTimers) {
            ++failures;
            return false;
        }
        ticking = true;
        return true;
    }
    // Setting the value it already has counts as success and tries nothing. After a failed start,
    // a second Start therefore adds no error box and leaves ticking false, yet can set started;
    // only turning the timer off and on again makes a new attempt.
    bool Enable(bool on) {
        if (on == timerOn) {
            return true;
        }
        timerOn = on;
        return Restart();
    }
    // started, interval and generation survive. In a started game at generation 7, setting points
    // empties the caption, and once the timer runs again the next tick shows 8. Only the reset
    // event also zeroes the generation.
    void Prepare() {
        drawn = true;
        std::fill(&cells[0][0], &cells[0][0] + Cols * Rows, false);
        ready = true;
        Enable(false);
        caption.clear();
    }
    // Enable comes first in the condition because the timer is switched on even when the board is
    // not ready; started additionally needs a ready board.
    void Start() {
        if (Enable(true) && ready) {
            started = true;
        }
    }
    // The bounds are strict, so the line at 15 belongs to no cell and both indices stay in range.
    // Across, 16 gives 1 / 20 = column 0, 35 gives 20 / 20 = column 1, 654 gives 639 / 20 = column
    // 31, and 655 is rejected.
    void Click(QPoint at) {
        const int x = at.x() - 15, y = at.y() - 15;
        if (ready && x > 0 && x < 640 && y > 0 && y < 500) {
            cells[x / 20][y / 20] = !cells[x / 20][y / 20];
        }
    }
    void Tick() {
        if (!ticking || !ready || !started) {
            return;
        }
        // The next generation needs its own array: writing into cells directly would let later
        // cells count neighbours that have already changed.
        bool next[Cols][Rows];
        for (int c = 0; c < Cols; ++c) {
            for (int r = 0; r < Rows; ++r) {
                int n = 0;
                for (int dc = -1; dc <= 1; ++dc) {
                    for (int dr = -1; dr <= 1; ++dr) {
                        // Adding the size before the remainder keeps the index from going
                        // negative: left of column 0 is (0 - 1 + 32) % 32 = 31. The cell itself,
                        // where dc and dr are both 0, is not counted.
                        n += (dc || dr) && cells[(c + dc + Cols) % Cols][(r + dr + Rows) % Rows];
                    }
                }
                next[c][r] = n == 3 || (n == 2 && cells[c][r]);
            }
        }
        std::copy(&next[0][0], &next[0][0] + Cols * Rows, &cells[0][0]);
        // The wrap is spelled out because adding 1 to the largest value would overflow a signed
        // integer, which is undefined.
        generation = generation == INT32_MAX ? INT32_MIN : generation + 1;
        caption = QString::number(generation);
        // Only the first generation computed in a run gets here, as nothing sets the interval
        // back. If no timer can be had at that moment, the generation still counts, but an error
        // box is due and ticking stops.
        if (interval != 500) {
            interval = 500;
            Restart();
        }
    }
};

} // namespace

class ModelTest : public QObject {
    Q_OBJECT

    // The first way the window differs from the model, or nothing. The picture is painted into
    // picture, whose memory serves every event: a new one each time costs more than the check.
    static QString Divergence(const GameFixture& game, const Model& model, QImage& picture) {
        const TForm1& form = *game.form;
        const auto differ = [](const char* what, auto actual, auto expected) {
            return QString("%1 is %2, the model says %3").arg(what).arg(actual).arg(expected);
        };
        if (BoardReady != model.ready)
            return differ("BoardReady", BoardReady, model.ready);
        if (GameStarted != model.started)
            return differ("GameStarted", GameStarted, model.started);
        if (form.Timer1->Enabled() != model.timerOn)
            return differ("Timer1 enabled", form.Timer1->Enabled(), model.timerOn);
        if (form.Timer1->Ticking() != model.ticking)
            return differ("Timer1 ticking", form.Timer1->Ticking(), model.ticking);
        if (form.Timer1->Interval() != model.interval)
            return differ("Timer1 interval", form.Timer1->Interval(), model.interval);
        if (Generation != model.generation)
            return differ("Generation", Generation, model.generation);
        if (form.Labelpok->text() != model.caption)
            return differ("Labelpok", form.Labelpok->text(), model.caption);
        if (ColorIndex != model.colour)
            return differ("ColorIndex", ColorIndex, model.colour);
        // This counts the boxes of a single event only because the caller deletes them after each
        // comparison.
        const int boxes = int(form.findChildren<QMessageBox*>().size());
        if (boxes != model.failures)
            return differ("error boxes", boxes, model.failures);
        form.Client->PaintPicture(picture);
        for (int c = 0; c < Cols; ++c) {
            for (int r = 0; r < Rows; ++r) {
                // Until the board is first drawn, each cell must be sky blue. After that a colour
                // command must recolour all live cells at once, without waiting for a tick.
                const QRgb expected = !model.drawn        ? TForm1::SkyBlue
                                      : model.cells[c][r] ? Colours[model.colour - 1]
                                                          : qRgb(255, 255, 255);
                // State and picture are both checked, so a cell that is right in memory but drawn
                // out of date is caught too.
                if (IsAlive(c, r) != model.cells[c][r] ||
                    GameFixture::Disc(picture, c, r) != expected) {
                    return QString("cell (%1, %2) differs").arg(c).arg(r);
                }
            }
        }
        return {};
    }

  private slots:
    // Each event is applied to the window and to the model, then Divergence compares the two. An
    // event that the model ignores is compared as well, which shows that the window ignored it
    // too.
    void randomRunMatchesTheModel() {
        const int events = qEnvironmentVariableIsSet("LIFE_MODEL_EVENTS")
                               ? qEnvironmentVariableIntValue("LIFE_MODEL_EVENTS")
                               : 100000;
        const unsigned seed = qEnvironmentVariableIsSet("LIFE_MODEL_SEED")
                                  ? unsigned(qEnvironmentVariableIntValue("LIFE_MODEL_SEED"))
                                  : 20261222U;
        // The generator's sequence is fixed by the C++ standard, and chance takes a plain
        // remainder instead of a library distribution, whose results may differ between
        // implementations. Adding, removing or reordering draws changes the run that a given seed
        // stands for.
        std::mt19937 random(seed);
        const auto chance = [&random](int n) { return int(random() % unsigned(n)); };
        // Positions near the board's edges come up often: that is where mistakes hide.
        const int width = TForm1::ClientSize.width(), height = TForm1::ClientSize.height();
        // These values straddle the limits in Model::Click: 15 and 16 at the field's near edge, 34
        // and 35 between the first two cells, 654 and 655 at the far edge across, 514 and 515
        // down.
        const int edgesX[] = {0, 14, 15, 16, 34, 35, 36, 654, 655, 656, width - 1};
        const int edgesY[] = {0, 14, 15, 16, 34, 35, 36, 514, 515, 516, height - 1};
        const auto position = [&]() {
            // Each axis chooses for itself: two times in three any position in the window,
            // otherwise one from the edge list.
            const int x = chance(3) ? chance(width) : edgesX[chance(std::size(edgesX))];
            const int y = chance(3) ? chance(height) : edgesY[chance(std::size(edgesY))];
            return QPoint(x, y);
        };

        GameFixture game;
        TForm1& form = *game.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Model model;
        std::deque<QString> last;
        QImage picture;

        for (int event = 0; event < events; ++event) {
            model.failures = 0;
            QString name;
            // Of 100 events, about 53 are ticks and 29 clicks. Setting points and reset together
            // take 3, so the board is wiped about once in 33 events and patterns have time to
            // develop between.
            const int kind = chance(100);
            if (kind < 4) {
                name = "start", form.N1Click(), model.Start();
            } else if (kind < 7) {
                name = "pause", form.N2Click(), model.Enable(false);
            } else if (kind < 10) {
                name = "continue", form.N3Click(), model.Enable(true);
            } else if (kind < 12) {
                name = "set points", form.N4Click(), model.Prepare();
            } else if (kind < 13) {
                name = "reset", form.N5Click(), model.Prepare(), model.generation = 0;
            } else if (kind < 16) {
                const int colour = 1 + chance(5);
                // The order must match Colours: colour 2 runs N9Click and is expected to draw
                // Colours[1], blue.
                void (TForm1::*const commands[])() = {&TForm1::N8Click, &TForm1::N9Click,
                                                      &TForm1::N10Click, &TForm1::N11Click,
                                                      &TForm1::N12Click};
                name = QString("colour %1").arg(colour);
                (form.*commands[colour - 1])();
                model.colour = colour;
            } else if (kind < 45) {
                const QPoint at = position();
                name = QString("click (%1, %2)").arg(at.x()).arg(at.y());
                game.SendClick(at);
                model.Click(at);
            } else if (kind < 98) {
                name = "tick";
                game.Tick();
                model.Tick();
            } else if (kind < 99) {
                // The flag matters only at the model's next Restart; a timer that is already
                // ticking goes on.
                model.noTimers = !model.noTimers;
                name = model.noTimers ? "timers run out" : "timers are back";
                form.Timer1->SimulateNoTimersLeft(model.noTimers);
            } else {
                name = "minimise and restore";
                // The model is not told of this event, so the comparison below also requires that
                // minimising and restoring leave the game's state alone.
                form.showMinimized();
                form.showNormal();
                QCoreApplication::processEvents();
                const QRect board(0, 0, width, 518); // above the labels, which are widgets
                if (form.Client->grab(board).toImage().convertToFormat(QImage::Format_RGB32) !=
                    form.Client->Picture().copy(board)) {
                    QFAIL(qPrintable(QString("seed %1, event %2: the window does not show the "
                                             "board after a restore")
                                         .arg(seed)
                                         .arg(event)));
                }
            }
            // Recorded before the comparison, so the event that caused a divergence is the last
            // one in the reported history.
            last.push_back(name);
            if (last.size() > 12) {
                last.pop_front();
            }
            const QString divergence = Divergence(game, model, picture);
            if (!divergence.isEmpty()) {
                QStringList history(last.begin(), last.end());
                QFAIL(qPrintable(QString("seed %1, event %2: %3\nlast events: %4")
                                     .arg(seed)
                                     .arg(event)
                                     .arg(divergence, history.join(", "))));
            }
            // Without this, a box from this event would be counted again after the next one, where
            // failures starts from 0.
            qDeleteAll(form.findChildren<QMessageBox*>());
        }
    }
};

OFFSCREEN_TEST_MAIN(ModelTest)
#include "model_test.moc"
