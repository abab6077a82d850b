// CPU, the program's and the X server's together: the idle game first; then the game and the
// least program play the same board side by side and take turns, the other one stopped, at each
// scale, on two cores and on all.
#include "Figures.h"
#include "GameOnScreen.h"
#include "GameWindow.h"
#include "Programs.h"
#include "Readings.h"
#include "Unit1.h"

#include <array>
#include <cstdio>
#include <optional>

namespace {

constexpr std::array<int, 2> Scales{1, 2};
constexpr int ShownMs = 1000;      // from the game's window found to the first reading
constexpr int IdleMs = 5000;       // the idle game's reading, and then the X server's
constexpr int FirstTickMs = 1500;  // the first tick of a run comes later than the rest
constexpr int TickRounds = 3;      // of each program, per board, scale and cores
constexpr int TickRoundMs = 4000;  // measured, after the settling below
constexpr int SettleMs = 500;      // after a program goes on, before it is measured
constexpr int RandomTurnMs = 5000; // the random board's generations, in turns of this
constexpr int RandomTurns = RandomGenerations * TForm1::RunningInterval / RandomTurnMs;
static_assert(RandomTurns * RandomTurnMs == RandomGenerations * TForm1::RunningInterval);
constexpr int FloorWaitStepMs = 5; // between looks for the least program's window
// The least program's left edge: beside the game's window, so that no click meant for the game
// lands on it.
constexpr int FloorLeft = 1450;
static_assert(FloorLeft > TForm1::ClientSize.width() * Scales.back());

// The least program with a board, shown and then stopped before its first tick.
class Floor {
  public:
    Floor(const QString& program, FigureBoard board, const QProcessEnvironment& environment) {
        process_.setProcessEnvironment(environment);
        process_.start(program, {FigureBoardName(board)});
        x11::WaitFor([] { return !x11::FindWindow("Least program").isEmpty(); }, FloorWaitStepMs);
        Stop(process_);
        x11::Run("xdotool",
                 {"windowmove", x11::FindWindow("Least program"), QString::number(FloorLeft), "0"});
    }
    ~Floor() {
        Go(process_);
        End(process_);
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    const QProcess& Process() const { return process_; }
    qint64 Pid() const { return process_.processId(); }

  private:
    QProcess process_;
};

// The rounds of one board on one set of cores, taking turns: the game's, then the floor's.
void MeasureTurns(const Stage& stage, TickFigure& figure, const QProcess& life,
                  const Floor& floor) {
    const qint64 server = stage.server;
    if (figure.board == FigureBoard::Random) {
        // Its first generations, in turns.
        for (int turn = 0; turn < stage.Rounds(RandomTurns); ++turn) {
            figure.game.push_back(CpuPercentOver({life.processId(), server}, RandomTurnMs));
            Stop(life);
            Go(floor.Process());
            figure.floor.push_back(CpuPercentOver({floor.Pid(), server}, RandomTurnMs));
            Stop(floor.Process());
            Go(life);
        }
        return;
    }
    QTest::qWait(FirstTickMs);
    for (int round = 0; round < stage.Rounds(TickRounds); ++round) {
        figure.game.push_back(CpuPercentOver({life.processId(), server}, TickRoundMs));
        Stop(life);
        Go(floor.Process());
        QTest::qWait(SettleMs);
        figure.floor.push_back(CpuPercentOver({floor.Pid(), server}, TickRoundMs));
        Stop(floor.Process());
        Go(life);
        QTest::qWait(SettleMs);
    }
}

} // namespace

TickFigures MeasureTicks(const Stage& stage) {
    TickFigures figures;
    figures.randomTurns = stage.Rounds(RandomTurns);
    for (const int scale : Scales) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_SCALE_FACTOR", QString::number(scale));
        QProcess life;
        life.setProcessEnvironment(environment);
        life.start(stage.game, {});
        const GameWindow window(stage.layout, scale);
        QTest::qWait(ShownMs);
        if (scale == Scales.front()) {
            figures.idleGame = CpuPercentOver({life.processId()}, IdleMs);
            figures.idleServer = CpuPercentOver({stage.server}, IdleMs);
        }
        for (const FigureBoard board : FigureBoards) {
            // One floor for the board on both sets of cores, but a new random board for each,
            // since its run ends.
            std::optional<Floor> floor;
            for (const Cores& cores : CoreChoices()) {
                TickFigure figure{board, scale, cores.name, {}, {}};
                if (!floor || board == FigureBoard::Random) {
                    floor.reset();
                    floor.emplace(stage.leastProgram, board, environment);
                    window.Prepare(board);
                    window.Click(stage.layout.Twin().N1);
                }
                for (qint64 pid : {life.processId(), floor->Pid(), stage.server}) {
                    Pin(pid, cores.cpus);
                }
                MeasureTurns(stage, figure, life, *floor);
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
                "random board: its first %d generations, in turns of %d ms); game ÷ least\n"
                "program, round by round: median [all rounds]. Target: 1.00.\n\n",
                TickRoundMs, figures.randomTurns * RandomTurnMs / TForm1::RunningInterval,
                RandomTurnMs);
    std::printf("%-9s %5s %5s %9s %9s  %-18s\n", "board", "scale", "cores", "program", "game",
                "ratio");
    for (const TickFigure& figure : figures.ticks) {
        std::printf("%-9s %5d %5s %9.3f %9.3f  %-18s\n", FigureBoardName(figure.board),
                    figure.scale, figure.cores, MedianOf(figure.floor), MedianOf(figure.game),
                    qPrintable(Shown(SpreadOf(Ratios(figure.game, figure.floor)))));
    }
}
