// Costs of the per-tick path, against one copy of the window's pixels, at a scale of 1 and of 2
// (the board at the screen's own pixels, four times as many). Run:
// build/test/bench/life_bench
#include "FigureBoards.h"
#include "Unit1.h"
#include "board.h"
#include "painter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

constexpr std::uint32_t BoardSeed = 7; // of the random board that Generation steps
constexpr double LiveShare = 0.35;     // of the random board's cells
constexpr double PerCent = 100;        // a scale is given in per cent

void RandomBoard() {
    std::mt19937 random(BoardSeed);
    std::bernoulli_distribution alive(LiveShare);
    for (auto& column : Board) {
        for (auto& cell : column) {
            cell = alive(random) ? Live : Dead;
        }
    }
}

void NoSink(int, int, Cell) {}

// The step alone.
void Generation(benchmark::State& state) {
    RandomBoard();
    for (auto _ : state) {
        StepBoard(NoSink);
        benchmark::DoNotOptimize(Board);
    }
}
BENCHMARK(Generation);

// The window's pixels at a scale, with the board's frame and its live cells painted into them. A
// benchmark that draws binds its surface for as long as it runs.
struct WindowPicture {
    explicit WindowPicture(double scale)
        : picture(int(std::ceil(TForm1::ClientSize.width() * scale)),
                  int(std::ceil(TForm1::ClientSize.height() * scale)), QImage::Format_RGB32),
          canvas(&picture), surface(BoardGeometry::At(scale)) {
        picture.fill(TForm1::SkyBlue);
        const SurfaceBinding binding(surface);
        DrawBoardFrame();
        RecolorLiveCells();
        Paint(surface.TakeChanged());
    }

    // As the window repaints what changed: each rectangle of the region painted anew, into its
    // own pixels alone.
    void Paint(const QRegion& changed) {
        const qsizetype stride = picture.bytesPerLine() / qsizetype(sizeof(QRgb));
        for (const QRect& area : changed) {
            canvas.SetTarget(reinterpret_cast<QRgb*>(picture.bits()) + area.top() * stride +
                                 area.left(),
                             stride, area);
            PaintSurface(surface, canvas, area);
        }
    }

    QImage picture;
    BoardCanvas canvas;
    BoardSurface surface;
};

double Scale(const benchmark::State& state) {
    return double(state.range(0)) / PerCent;
}

// The game's tick: the step and its discs, the region to repaint, and the repaint of it.
void Tick(WindowPicture& window) {
    StepBoard(DrawCell);
    window.Paint(window.surface.TakeChanged());
    benchmark::DoNotOptimize(window.picture.constBits());
}

// One tick of a glider on an otherwise empty board: the step, every disc, the region and its
// repaint.
void TickGlider(benchmark::State& state) {
    ClearBoard();
    for (auto [c, r] : StartCells(FigureBoard::Glider)) {
        Board[c][r] = Live;
    }
    WindowPicture window(Scale(state));
    const SurfaceBinding binding(window.surface);
    for (auto _ : state) {
        Tick(window);
    }
}
BENCHMARK(TickGlider)->ArgName("percent")->Arg(100)->Arg(200);

// One tick in which every cell's disc changes: a full board, shown, that dies at once.
void TickEveryCellChanges(benchmark::State& state) {
    WindowPicture window(Scale(state));
    const SurfaceBinding binding(window.surface);
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& column : Board) {
            for (auto& cell : column) {
                cell = Live;
            }
        }
        RecolorLiveCells();
        window.Paint(window.surface.TakeChanged());
        state.ResumeTiming();
        Tick(window);
    }
}
BENCHMARK(TickEveryCellChanges)->ArgName("percent")->Arg(100)->Arg(200);

// The floor the others are held against: one copy of that whole picture, into a buffer made
// once, so that no allocation moves the unit from run to run.
void CopyPicture(benchmark::State& state) {
    const WindowPicture window(Scale(state));
    QImage copy(window.picture.size(), window.picture.format());
    const auto bytes = std::size_t(window.picture.sizeInBytes());
    uchar* const into = copy.bits();
    for (auto _ : state) {
        std::memcpy(into, window.picture.constBits(), bytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CopyPicture)->ArgName("percent")->Arg(100)->Arg(200);

} // namespace

BENCHMARK_MAIN();
