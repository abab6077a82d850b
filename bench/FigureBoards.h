// The boards that the whole-program figures play, the same in the game and in the least program:
// a glider on an empty board; 48 blinkers, which change 192 discs a tick; and a random third of
// the board, played through its first generations, when most discs change.
#pragma once

#include "board.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

enum class FigureBoard { Glider, Blinkers, Random };
constexpr std::array<FigureBoard, 3> FigureBoards{FigureBoard::Glider, FigureBoard::Blinkers,
                                                  FigureBoard::Random};

constexpr int RandomGenerations = 50;    // of the random board, that the figures measure
constexpr std::uint32_t RandomSeed = 25; // the same start in every run

inline const char* FigureBoardName(FigureBoard board) {
    switch (board) {
    case FigureBoard::Glider:
        return "glider";
    case FigureBoard::Blinkers:
        return "blinkers";
    case FigureBoard::Random:
        return "random";
    }
    return "";
}

inline std::optional<FigureBoard> FigureBoardNamed(std::string_view name) {
    for (const FigureBoard board : FigureBoards) {
        if (name == FigureBoardName(board)) {
            return board;
        }
    }
    return std::nullopt;
}

// The board's live cells at the start, as columns and rows.
inline std::vector<std::pair<int, int>> StartCells(FigureBoard board) {
    std::vector<std::pair<int, int>> cells;
    switch (board) {
    case FigureBoard::Glider:
        cells = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
        break;
    case FigureBoard::Blinkers: {
        // Three in a row, four cells apart each way: 8 x 6 of them, none close enough to touch.
        // From the second row, so that each stands upright on the board in its other phase.
        constexpr int Length = 3, Apart = 4;
        for (int c = 0; c + Length <= BoardCols; c += Apart) {
            for (int r = 1; r + Length <= BoardRows; r += Apart) {
                for (int k = 0; k < Length; ++k) {
                    cells.emplace_back(c + k, r);
                }
            }
        }
        break;
    }
    case FigureBoard::Random: {
        // A third of the cells, drawn without repetition; the engine's numbers are the same
        // everywhere, unlike a distribution's.
        std::vector<std::pair<int, int>> all;
        for (int c = 0; c < BoardCols; ++c) {
            for (int r = 0; r < BoardRows; ++r) {
                all.emplace_back(c, r);
            }
        }
        std::mt19937 random(RandomSeed);
        const std::size_t third = all.size() / 3;
        for (std::size_t k = 0; k < third; ++k) {
            std::swap(all[k], all[k + random() % (all.size() - k)]);
        }
        cells.assign(all.begin(), all.begin() + std::ptrdiff_t(third));
        break;
    }
    }
    return cells;
}
