// CPU, the program's and the X server's together: the idle game first; then the game and the two
// floors, the least program and the direct program, play the same board side by side and take
// turns, the others stopped, at each scale, on two cores and on all. What each sends the X server
// a tick is counted in the same turns.
#include "Figures.h"
#include "GameOnScreen.h"
#include "GameWindow.h"
#include "Programs.h"
#include "Readings.h"
#include "Unit1.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <tuple>
#include <utility>

namespace {

constexpr std::array<int, 2> Scales{1, 2};
constexpr int ShownMs = 1000; // from the game's window found to the first reading
constexpr int IdleMs = 5000;  // the idle game's reading, and then the X server's
// Every reading starts and ends half an interval away from the program's ticks, so that each holds
// the same number of them: a reading that began or ended on a tick would hold one tick more or
// less by a millisecond's chance, an eighth of a turn's CPU. A program that goes on after a stop
// ticks at once, for the tick it missed, then every interval; the game's first tick after Начать
// игру comes one interval after the click.
constexpr int Interval = TForm1::RunningInterval;
constexpr int SettleMs = Interval / 2; // after a program goes on, or its first tick, before a turn
constexpr int TickRounds = 3;          // of each program, per board, scale and cores
constexpr int TickRoundMs = 4000;      // measured, a whole number of intervals
constexpr int RandomTurnMs = 4500;     // the random board's generations, in turns of this
constexpr int RandomTurns = 5;
// The random board's generations, each turn's and the one ticked as a program goes on, are all
// that the floors play: every program plays the same generations in each turn.
static_assert(RandomTurns * (RandomTurnMs / Interval + 1) == RandomGenerations);
static_assert(TickRoundMs % Interval == 0 && RandomTurnMs % Interval == 0);
constexpr int FloorWaitStepMs = 5; // between looks for a floor's window
// The floors' left edge: beside the game's window, so that no click meant for the game lands on
// them; the second floor below the first.
constexpr int FloorLeft = 1450;
static_assert(FloorLeft > TForm1::ClientSize.width() * Scales.back());
constexpr int SecondFloorTop = 1200;

// What a program has sent its X server so far, as the preloaded counter keeps it in a file.
struct XCounts {
    std::uint64_t requests = 0, imageRequests = 0, imageBytes = 0;
};

XCounts ReadCounts(const QString& path) {
    XCounts counts;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        file.read(reinterpret_cast<char*>(&counts), sizeof counts);
    }
    return counts;
}

// The environment of a program whose requests are counted into path.
QProcessEnvironment Counted(QProcessEnvironment environment, const QString& path) {
    environment.insert("LD_PRELOAD", X_REQUESTS);
    environment.insert("LIFE_X_REQUESTS", path);
    return environment;
}

// A floor with a board, shown and then stopped before its first tick.
class Floor {
  public:
    Floor(const QString& program, const QString& title, int top, FigureBoard board,
          const QProcessEnvironment& environment, QString counts)
        : counts_(std::move(counts)) {
        QFile::remove(counts_);
        process_.setProcessEnvironment(Counted(environment, counts_));
        process_.start(program, {FigureBoardName(board)});
        x11::WaitFor([&title] { return !x11::FindWindow(title).isEmpty(); }, FloorWaitStepMs);
        Stop(process_);
        x11::Run("xdotool", {"windowmove", x11::FindWindow(title), QString::number(FloorLeft),
                             QString::number(top)});
    }
    ~Floor() {
        Go(process_);
        End(process_);
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    const QProcess& Process() const { return process_; }
    qint64 Pid() const { return process_.processId(); }
    const QString& Counts() const { return counts_; }

  private:
    QString counts_;
    QProcess process_;
};

// One program's turn: its CPU with the X server's over ms, and what it sent the server then.
double Turn(const Stage& stage, qint64 pid, const QString& counts, int ms, TickFigure::Sent& sent) {
    const XCounts before = ReadCounts(counts);
    const double cpu = CpuPercentOver({pid, stage.server}, ms);
    const XCounts after = ReadCounts(counts);
    sent.requests += double(after.requests - before.requests);
    sent.imageRequests += double(after.imageRequests - before.imageRequests);
    sent.imageBytes += double(after.imageBytes - before.imageBytes);
    sent.ticks += double(ms) / TForm1::RunningInterval;
    return cpu;
}

// The rounds of one board on one set of cores, taking turns: the game's, then each floor's. The
// random board plays its first generations in turns. firstTickMs is how long after now the game
// ticks first, when it has just been started, or 0 when it goes on half an interval after a tick.
void MeasureTurns(const Stage& stage, TickFigure& figure, const QProcess& life,
                  const QString& lifeCounts, const Floor& lean, const Floor& direct,
                  int firstTickMs) {
    const bool random = figure.board == FigureBoard::Random;
    const int rounds = stage.Rounds(random ? RandomTurns : TickRounds);
    const int turnMs = random ? RandomTurnMs : TickRoundMs;
    if (firstTickMs > 0) {
        QTest::qWait(firstTickMs + SettleMs);
    }
    for (int round = 0; round < rounds; ++round) {
        figure.game.push_back(Turn(stage, life.processId(), lifeCounts, turnMs, figure.gameSent));
        Stop(life);
        for (const auto& [floor, cpu, sent] :
             {std::tuple{&lean, &figure.floor, &figure.floorSent},
              std::tuple{&direct, &figure.direct, &figure.directSent}}) {
            Go(floor->Process());
            QTest::qWait(SettleMs);
            cpu->push_back(Turn(stage, floor->Pid(), floor->Counts(), turnMs, *sent));
            Stop(floor->Process());
        }
        Go(life);
        QTest::qWait(SettleMs);
    }
}

} // namespace

TickFigures MeasureTicks(const Stage& stage) {
    TickFigures figures;
    figures.randomTurns = stage.Rounds(RandomTurns);
    const QTemporaryDir counts;
    const QString lifeCounts = counts.filePath("life"), leanCounts = counts.filePath("lean"),
                  directCounts = counts.filePath("direct");
    for (const int scale : Scales) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_SCALE_FACTOR", QString::number(scale));
        QProcess life;
        life.setProcessEnvironment(Counted(environment, lifeCounts));
        life.start(stage.game, {});
        const GameWindow window(stage.layout, scale);
        QTest::qWait(ShownMs);
        if (scale == Scales.front()) {
            figures.idleGame = CpuPercentOver({life.processId()}, IdleMs);
            figures.idleServer = CpuPercentOver({stage.server}, IdleMs);
        }
        // The game's first start ticks after the timer's default interval; any later one after
        // the running interval, which the timer keeps.
        int startTickMs = Timer::DefaultInterval;
        for (const FigureBoard board : FigureBoards) {
            // One floor for the board on both sets of cores, but a new random board for each,
            // since its run ends.
            std::optional<Floor> lean, direct;
            for (const Cores& cores : CoreChoices()) {
                int firstTickMs = 0; // the game goes on as it was
                TickFigure figure;
                figure.board = board;
                figure.scale = scale;
                figure.cores = cores.name;
                if (!lean || board == FigureBoard::Random) {
                    lean.reset();
                    direct.reset();
                    lean.emplace(stage.leastProgram, "Least program", 0, board, environment,
                                 leanCounts);
                    direct.emplace(stage.directProgram, "Direct program", SecondFloorTop, board,
                                   environment, directCounts);
                    window.Prepare(board);
                    window.Click(stage.layout.Twin().N1);
                    firstTickMs = std::exchange(startTickMs, Interval);
                }
                for (qint64 pid : {life.processId(), lean->Pid(), direct->Pid(), stage.server}) {
                    Pin(pid, cores.cpus);
                }
                MeasureTurns(stage, figure, life, lifeCounts, *lean, *direct, firstTickMs);
                figures.ticks.push_back(figure);
            }
            window.Click(stage.layout.Twin().N2);
        }
        End(life);
    }
    return figures;
}

void PrintTicks(const TickFigures& figures) {
    std::printf("\nCPU idle before a game, %% of a core: game %.3f, X server %.3f (target 0.05)\n",
                figures.idleGame, figures.idleServer);
    std::printf("\nCPU ticking, %% of a core with the X server's share, in turns of %d ms (the\n"
                "random board: %d of its first %d generations, in turns of %d ms): medians [all\n"
                "rounds]; game ÷ each floor, round by round. Target: 1.00 against both.\n\n",
                TickRoundMs, figures.randomTurns * RandomTurnMs / Interval,
                figures.randomTurns * (RandomTurnMs / Interval + 1), RandomTurnMs);
    std::printf("%-9s %5s %5s  %-20s %-20s %-20s  %-18s %-18s\n", "board", "scale", "cores",
                "least program", "direct program", "game", "game ÷ least", "game ÷ direct");
    const auto shown = [](const std::vector<double>& values) {
        const Spread spread = SpreadOf(values);
        return QString::asprintf("%.3f [%.3f-%.3f]", spread.median, spread.low, spread.high);
    };
    for (const TickFigure& figure : figures.ticks) {
        std::printf("%-9s %5d %5s  %-20s %-20s %-20s  %-18s %-18s\n", FigureBoardName(figure.board),
                    figure.scale, figure.cores, qPrintable(shown(figure.floor)),
                    qPrintable(shown(figure.direct)), qPrintable(shown(figure.game)),
                    qPrintable(Shown(SpreadOf(Ratios(figure.game, figure.floor)))),
                    qPrintable(Shown(SpreadOf(Ratios(figure.game, figure.direct)))));
    }
    std::printf("\nSent to the X server a tick, in the same turns: requests, image requests and\n"
                "image kB.\n\n");
    std::printf("%-9s %5s %5s  %-22s %-22s %-22s\n", "board", "scale", "cores", "least program",
                "direct program", "game");
    const auto sent = [](const TickFigure::Sent& sent) {
        const double ticks = std::max(sent.ticks, 1.0);
        return QString::asprintf("%.0f, %.0f, %.0f", sent.requests / ticks,
                                 sent.imageRequests / ticks, sent.imageBytes / ticks / 1000);
    };
    for (const TickFigure& figure : figures.ticks) {
        std::printf("%-9s %5d %5s  %-22s %-22s %-22s\n", FigureBoardName(figure.board),
                    figure.scale, figure.cores, qPrintable(sent(figure.floorSent)),
                    qPrintable(sent(figure.directSent)), qPrintable(sent(figure.gameSent)));
    }
}
