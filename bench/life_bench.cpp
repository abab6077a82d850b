// Costs of the per-tick path. Run: build/test/bench/life_bench
#include "board.h"
#include "painter.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

void RandomBoard() {
    std::mt19937 random(7);
    std::bernoulli_distribution alive(0.35);
    for (auto& column : Board) {
        for (auto& cell : column) {
            cell = alive(random) ? Live : Dead;
        }
    }
}

void NoSink(int, int, Cell) {}

void Generation(benchmark::State& state) {
    RandomBoard();
    for (auto _ : state) {
        StepBoard(NoSink);
        benchmark::DoNotOptimize(Board);
    }
}
BENCHMARK(Generation);

// A picture of the window's size with the board's frame drawn, bound to the painter.
struct WindowPicture {
    WindowPicture() {
        picture.fill(qRgb(166, 202, 240));
        BindCanvas(&canvas);
        RandomBoard();
        DrawBoardFrame();
    }
    ~WindowPicture() { BindCanvas(nullptr); }
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;

    QImage picture{677, 545, QImage::Format_RGB32};
    BoardCanvas canvas{&picture};
};

// Every disc of the board drawn into the picture...
void DrawAllDiscs(benchmark::State& state) {
    WindowPicture window;
    for (auto _ : state) {
        for (int c = 0; c < BoardCols; ++c) {
            for (int r = 0; r < BoardRows; ++r) {
                DrawCell(c, r, Board[c][r]);
            }
        }
        benchmark::DoNotOptimize(window.picture.constBits());
    }
}
BENCHMARK(DrawAllDiscs);

// ... one whole tick's drawing work: the step, every disc, and the rectangle to repaint...
void Tick(benchmark::State& state) {
    WindowPicture window;
    for (auto _ : state) {
        StepBoard(DrawCell);
        benchmark::DoNotOptimize(window.canvas.TakeTouched());
    }
}
BENCHMARK(Tick);

// ... against the floor: one copy of that whole picture.
void CopyPicture(benchmark::State& state) {
    const WindowPicture window;
    for (auto _ : state) {
        QImage copy = window.picture.copy();
        benchmark::DoNotOptimize(copy.constBits());
    }
}
BENCHMARK(CopyPicture);

} // namespace

BENCHMARK_MAIN();
