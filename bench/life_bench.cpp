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

// Every disc of the board drawn into a picture of the window's size...
void DrawAllDiscs(benchmark::State& state) {
    QImage picture(677, 545, QImage::Format_RGB32);
    picture.fill(qRgb(166, 202, 240));
    BoardCanvas canvas(&picture);
    BindCanvas(&canvas);
    RandomBoard();
    DrawBoardFrame();
    for (auto _ : state) {
        for (int c = 0; c < BoardCols; ++c) {
            for (int r = 0; r < BoardRows; ++r) {
                DrawCell(c, r, Board[c][r]);
            }
        }
        benchmark::DoNotOptimize(picture.constBits());
    }
    BindCanvas(nullptr);
}
BENCHMARK(DrawAllDiscs);

// One whole tick's drawing work: the step, every disc drawn into the window's picture, and the
// rectangle to repaint.
void Tick(benchmark::State& state) {
    QImage picture(677, 545, QImage::Format_RGB32);
    picture.fill(qRgb(166, 202, 240));
    BoardCanvas canvas(&picture);
    BindCanvas(&canvas);
    RandomBoard();
    DrawBoardFrame();
    for (auto _ : state) {
        StepBoard(DrawCell);
        benchmark::DoNotOptimize(canvas.TakeTouched());
    }
    BindCanvas(nullptr);
}
BENCHMARK(Tick);

// ... against the floor: one copy of that whole picture.
void CopyPicture(benchmark::State& state) {
    QImage picture(677, 545, QImage::Format_RGB32);
    picture.fill(qRgb(166, 202, 240));
    for (auto _ : state) {
        QImage copy = picture.copy();
        benchmark::DoNotOptimize(copy.constBits());
    }
}
BENCHMARK(CopyPicture);

} // namespace

BENCHMARK_MAIN();
