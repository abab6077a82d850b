// The whole-program figures, one experiment a file, each measured and then printed:
// - StartFigure.cpp: start-up and memory against the floors, per font set and font cache;
// - WaylandFigure.cpp: the game's memory on weston against its own on X11;
// - TickFigure.cpp: the idle game's CPU, and the ticking game's against the least program's and
//   the direct program's, with what each sends the X server a tick.
// Every figure is a ratio of game to floor taken round by round, printed with its spread.
#pragma once

#include "FigureBoards.h"

#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class FontSet;
class GameOnScreen;
class ScreenWatch;

// What every figure works with: the programs, the X server whose CPU counts with theirs, the
// screen, and where the game's window has its items and cells. A quick run takes one round of
// each figure where it would take several, a check that each one runs.
struct Stage {
    QString game, leastWindow, leastProgram, directProgram;
    qint64 server;
    const GameOnScreen& layout;
    ScreenWatch& screen;
    bool quick;

    int Rounds(int full) const { return quick ? 1 : full; }
};

// One launch of a program: from the start to its first picture, and its memory after the first
// board.
struct Launch {
    double startMs, residentMiB;
};

// Starts the program, waits for its first picture, has it draw its first board with firstBoard,
// reads its memory once that has settled, and ends it.
Launch LaunchOnce(const Stage& stage, const QString& program,
                  const QProcessEnvironment& environment, const std::function<void()>& firstBoard);

// Start-up and memory: launches alternating between the three programs, on one font set and
// cache.
struct StartFigure {
    std::vector<Launch> window, program, game; // the least window, the least program, the game
};
StartFigure MeasureStart(const Stage& stage, FontSet& fonts, bool cold);
void PrintStartHeading(const Stage& stage);
void PrintStart(const QString& fonts, bool cold, const StartFigure& figure);

// The game's memory once shown, on weston and on X11; nothing if weston did not come up.
struct WaylandFigure {
    std::vector<double> onWeston, onX11; // MiB, launch by launch
};
std::optional<WaylandFigure> MeasureWayland(const Stage& stage);
void PrintWayland(const WaylandFigure& figure);

// CPU: the idle game, then the game against the least program and the direct program on each
// board, scale and cores; and what each sent the X server in those turns.
struct TickFigure {
    FigureBoard board = FigureBoard::Glider;
    int scale = 1;
    const char* cores = "";
    // Per cent of a core, with the X server's, round by round: the game's, the least program's and
    // the direct program's.
    std::vector<double> game, floor, direct;
    struct Sent {
        double ticks = 0, requests = 0, imageRequests = 0, imageBytes = 0;
    } gameSent, floorSent, directSent;
};
struct TickFigures {
    int randomTurns = 0;
    double idleGame = 0, idleServer = 0;
    std::vector<TickFigure> ticks;
};
TickFigures MeasureTicks(const Stage& stage);
void PrintTicks(const TickFigures& figures);
