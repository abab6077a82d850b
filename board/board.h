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

class CellSink;

// What a step can report to: a plain function, or an object called like one.
template <typename F>
concept CellReceiver = std::is_invocable_v<F&, int, int, Cell>;
template <typename F>
concept CellFunction = std::is_function_v<F> && CellReceiver<F>;
template <typename F>
concept CellObject = CellReceiver<F> && !std::is_function_v<std::remove_reference_t<F>> &&
                     !std::is_same_v<std::remove_cvref_t<F>, CellSink>;

// A non-owning reference to whatever receives each cell's new state during a step: a plain
// function, or a lambda that outlives the call (a temporary one does). Two words, no allocation.
class CellSink {
  public:
    template <CellFunction Function>
    CellSink(Function* function) noexcept // NOLINT(google-explicit-constructor)
        : target_{.function = reinterpret_cast<void (*)()>(function)},
          call_(&CallFunction<Function>) {}

    // CellObject leaves CellSink out, so that its copies stay plain copies.
    template <CellObject Callable>
    CellSink(Callable&& callable) noexcept // NOLINT(bugprone-forwarding-reference-overload)
        : target_{.object = const_cast<void*>(static_cast<const void*>(std::addressof(callable)))},
          call_(&CallObject<std::remove_reference_t<Callable>>) {}

    void operator()(int c, int r, Cell state) const { call_(target_, c, r, state); }

  private:
    union Target {
        void* object;
        void (*function)();
    };
    template <typename Function> static void CallFunction(Target target, int c, int r, Cell s) {
        reinterpret_cast<Function*>(target.function)(c, r, s);
    }
    template <typename Object> static void CallObject(Target target, int c, int r, Cell s) {
        (*static_cast<Object*>(target.object))(c, r, s);
    }

    Target target_;
    void (*call_)(Target, int, int, Cell);
};

void ClearBoard();
bool IsAlive(int c, int r);
Cell ToggleCell(int c, int r);
int CountNeighbours(int c, int r);
void StepCell(int c, int r, CellSink sink);
void StepBoard(CellSink sink);
