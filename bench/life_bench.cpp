// Costs of the per-tick path. Run: build/test/bench/life_bench
#include "board.h"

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

} // namespace

BENCHMARK_MAIN();
