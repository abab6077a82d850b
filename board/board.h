// The life board: 32 x 25 cells on a torus, and the generation step.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

constexpr int BoardCols = 32;
constexpr int BoardRows = 25;

// One cell: Dead or Live, nothing else is ever stored.
using Cell = std::uint8_t;
constexpr Cell Dead = 0;
constexpr Cell Live = 1;

// Indexed [column][row]; cell (c, r) is element c * BoardRows + r taken flat.
extern Cell Board[BoardCols][BoardRows];
// Snapshot of Board during a step; all dead between steps.
extern Cell BoardCopy[BoardCols][BoardRows];

// A non-owning reference to whatever receives each cell's new state during a step: a plain
// function, or a lambda that outlives the call (a temporary one does). Two words, no allocation.
class CellSink {
  public:
    template <typename Function>
    requires std::is_function_v<Function> && std::is_invocable_v<Function*, int, int, Cell>
    CellSink(Function* function)
    noexcept // NOLINT(google-explicit-constructor)
        : target_{.function = reinterpret_cast<void (*)()>(function)},
          call_([](Target target, int c, int r, Cell state) {
              reinterpret_cast<Function*>(target.function)(c, r, state);
          }) {}

    template <typename Callable>
    requires(!std::is_function_v<std::remove_reference_t<Callable>>) &&
        (!std::is_same_v<std::remove_cvref_t<Callable>, CellSink>)&&std::is_invocable_v<
            Callable&, int, int,
            Cell> CellSink(Callable&& callable) noexcept // NOLINT(google-explicit-constructor)
        : target_{.object = const_cast<void*>(static_cast<const void*>(std::addressof(callable)))},
    call_([](Target target, int c, int r, Cell state) {
        (*static_cast<std::remove_reference_t<Callable>*>(target.object))(c, r, state);
    }) {}

    void operator()(int c, int r, Cell state) const { call_(target_, c, r, state); }

  private:
    union Target {
        void* object;
        void (*function)();
    };
    Target target_;
    void (*call_)(Target, int, int, Cell);
};

void ClearBoard();
bool IsAlive(int c, int r);
Cell ToggleCell(int c, int r);
int CountNeighbours(int c, int r);
void StepCell(int c, int r, CellSink sink);
void StepBoard(CellSink sink);
