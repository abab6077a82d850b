// The generation step on the torus, checked against small hand-made boards and against a
// straightforward modulo-arithmetic reference on random boards.
#include "board.h"

#include <QTest>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using Cells = std::set<std::pair<int, int>>;

// Replaces the whole position: the clear comes first, so cells left from an earlier position can't
// mix with the new ones.
void SetBoard(const Cells& live) {
    ClearBoard();
    for (auto [c, r] : live) {
        Board[c][r] = Live;
    }
}

Cells LiveCells() {
    Cells live;
    for (int c = 0; c < BoardCols; ++c) {
        for (int r = 0; r < BoardRows; ++r) {
            if (Board[c][r] == Live) {
                live.insert({c, r});
            }
        }
    }
    return live;
}

// Moves cells on the torus. Adding the board size before the modulo keeps a negative sum in range:
// column 0 with dc = -1 gives (0 - 1 + 32) % 32 = 31. That holds for shifts down to minus one
// board size.
Cells Shifted(const Cells& cells, int dc, int dr) {
    Cells out;
    for (auto [c, r] : cells) {
        out.insert({(c + dc + BoardCols) % BoardCols, (r + dr + BoardRows) % BoardRows});
    }
    return out;
}

// Walks the copy as one flat run of 32 * 25 = 800 cells from its first element, so it relies on
// the array being contiguous with no padding rows or columns.
bool CopyIsDead() {
    return std::all_of(&BoardCopy[0][0], &BoardCopy[0][0] + BoardCols * BoardRows,
                       [](Cell cell) { return cell == Dead; });
}

// For tests that look only at the board after a step and not at what the step reports.
void Ignore(int, int, Cell) {}

// What a step reported, in order: a plain-function sink writes into the one record in use.
struct Report {
    int c, r;
    Cell state;
};
struct Reports {
    // The sink is a plain function with no context argument, so the record is reached through a
    // static pointer. One instance at a time: a second would take over the reports, and its end
    // would leave the pointer null.
    Reports() { current = this; }
    ~Reports() { current = nullptr; }
    // A copy would not become the current record, yet its destructor would still clear the pointer
    // under the original.
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;
    static void Record(int c, int r, Cell state) { current->list.push_back({c, r, state}); }

    static inline Reports* current = nullptr;
    std::vector<Report> list;
};

// The rule written independently: modulo neighbours, whole-board double buffer.
void ReferenceStep(std::vector<Cell>& cells) {
    std::vector<Cell> next(cells.size());
    for (int c = 0; c < BoardCols; ++c) {
        for (int r = 0; r < BoardRows; ++r) {
            int n = 0;
            for (int dc = -1; dc <= 1; ++dc) {
                for (int dr = -1; dr <= 1; ++dr) {
                    if (dc != 0 || dr != 0) {
                        // The vector is laid out column by column, as Board[c][r] is in memory,
                        // which lets the random test compare the two flat. The sum is a neighbour
                        // count only because Live adds 1 and Dead adds 0.
                        n += cells[((c + dc + BoardCols) % BoardCols) * BoardRows +
                                   (r + dr + BoardRows) % BoardRows];
                    }
                }
            }
            const Cell self = cells[c * BoardRows + r];
            // Three neighbours give a live cell whatever it was; two only keep one that is already
            // live.
            next[c * BoardRows + r] = (n == 3 || (self == Live && n == 2)) ? Live : Dead;
        }
    }
    // Swapped only after the full pass, so every count above is taken from the old generation.
    cells.swap(next);
}

} // namespace

class BoardTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each test function and each data row. The boards are globals, and a failed check
    // returns at once, so a test can leave live cells behind.
    void init() { ClearBoard(); }

    void rule_data() {
        QTest::addColumn<bool>("alive");
        QTest::addColumn<int>("neighbours");
        QTest::addColumn<bool>("aliveAfter");
        // Every possible count for both states, 18 rows in all: a live cell stays with 2 or 3, a
        // dead one is born with 3.
        for (int n = 0; n <= 8; ++n) {
            QTest::addRow("live, %d", n) << true << n << (n == 2 || n == 3);
            QTest::addRow("dead, %d", n) << false << n << (n == 3);
        }
    }
    void rule() {
        QFETCH(bool, alive);
        QFETCH(int, neighbours);
        QFETCH(bool, aliveAfter);
        // Away from the edges, so the offsets below index the array directly without wrapping.
        const int c = 7, r = 9;
        const std::pair<int, int> around[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                              {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
        Board[c][r] = alive ? Live : Dead;
        for (int i = 0; i < neighbours; ++i) {
            Board[c + around[i].first][r + around[i].second] = Live;
        }
        StepBoard(Ignore);
        QCOMPARE(IsAlive(c, r), aliveAfter);
    }

    void neighboursWrapAround_data() {
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("r");
        QTest::newRow("top left") << 0 << 0;
        QTest::newRow("bottom right") << 31 << 24;
        QTest::newRow("top right") << 31 << 0;
        QTest::newRow("bottom left") << 0 << 24;
        QTest::newRow("left edge") << 0 << 12;
        QTest::newRow("inside") << 10 << 10;
    }
    // Each cell of the copy alone live: it counts for (c, r) exactly when it is a wrapped
    // neighbour, and the cell itself never counts.
    void neighboursWrapAround() {
        QFETCH(int, c);
        QFETCH(int, r);
        // For (0, 0), the offset (-1, -1) becomes (31, 24).
        const Cells expected =
            Shifted({{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}, c, r);
        for (int x = 0; x < BoardCols; ++x) {
            for (int y = 0; y < BoardRows; ++y) {
                // Written straight into the copy because that is the array CountNeighbours reads;
                // Board plays no part here.
                BoardCopy[x][y] = Live;
                QCOMPARE(CountNeighbours(c, r), expected.count({x, y}) ? 1 : 0);
                // Put back before the next cell, or the counts would add up instead of staying 0
                // or 1.
                BoardCopy[x][y] = Dead;
            }
        }
    }
    void cornerNeighboursAreTheListedOnes() {
        for (auto [x, y] :
             Cells{{1, 0}, {1, 1}, {1, 24}, {0, 1}, {0, 24}, {31, 1}, {31, 0}, {31, 24}}) {
            BoardCopy[x][y] = Live;
        }
        // The cell itself is live too: were it counted, the result would be 9.
        BoardCopy[0][0] = Live;
        QCOMPARE(CountNeighbours(0, 0), 8);
        ClearBoard();
    }

    // A glider moves one cell right and one down every four generations; started next to the
    // bottom-right corner it crosses column 31 into 0 and row 24 into 0 on the way.
    void gliderCrossesBothEdges() {
        // Starts on columns 28 to 30 and rows 21 to 23. After 4 generations it touches column 31
        // and row 24; after 8 it lies on columns 30, 31, 0 and rows 23, 24, 0.
        const Cells glider = Shifted({{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, 28, 21);
        SetBoard(glider);
        for (int generation = 1; generation <= 4 * 12; ++generation) {
            StepBoard(Ignore);
            // In between, the glider has other shapes, so only every fourth generation is a plain
            // shift of the start; the last is 12 cells each way.
            if (generation % 4 == 0) {
                QCOMPARE(LiveCells(), Shifted(glider, generation / 4, generation / 4));
            }
        }
    }

    void oscillatorsAndStillLifes_data() {
        QTest::addColumn<Cells>("start");
        QTest::addColumn<Cells>("afterOne");
        QTest::newRow("blinker") << Cells{{4, 5}, {5, 5}, {6, 5}} << Cells{{5, 4}, {5, 5}, {5, 6}};
        QTest::newRow("blinker across the corner")
            << Cells{{31, 0}, {0, 0}, {1, 0}} << Cells{{0, 24}, {0, 0}, {0, 1}};
        QTest::newRow("block") << Cells{{3, 3}, {3, 4}, {4, 3}, {4, 4}}
                               << Cells{{3, 3}, {3, 4}, {4, 3}, {4, 4}};
        QTest::newRow("block across the corner") << Cells{{31, 24}, {31, 0}, {0, 24}, {0, 0}}
                                                 << Cells{{31, 24}, {31, 0}, {0, 24}, {0, 0}};
    }
    void oscillatorsAndStillLifes() {
        QFETCH(Cells, start);
        QFETCH(Cells, afterOne);
        SetBoard(start);
        StepBoard(Ignore);
        QCOMPARE(LiveCells(), afterOne);
        // The second step must bring back the start: a blinker has period two and a block never
        // changes.
        StepBoard(Ignore);
        QCOMPARE(LiveCells(), start);
    }

    void fullBoardDiesAtOnce() {
        // On a torus even edge cells have eight neighbours, so a full board has no survivors.
        std::fill(&Board[0][0], &Board[0][0] + BoardCols * BoardRows, Live);
        StepBoard([](int, int, Cell) {}); // a capture-less lambda serves as a sink too
        QVERIFY(LiveCells().empty());
    }

    // Every cell is reported once, in column-major order, with the state it now has; the
    // snapshot is dead again afterwards. The empty board still reports all 800.
    void reportsEveryCellInOrder_data() {
        QTest::addColumn<Cells>("start");
        QTest::newRow("empty") << Cells{};
        QTest::newRow("blinker and block")
            << Cells{{4, 5}, {5, 5}, {6, 5}, {20, 20}, {20, 21}, {21, 20}, {21, 21}};
    }
    void reportsEveryCellInOrder() {
        QFETCH(Cells, start);
        SetBoard(start);
        // Must exist before the step, since Record writes through the pointer its constructor
        // sets.
        Reports recorded;
        StepBoard(Reports::Record);
        const std::vector<Report>& reports = recorded.list;
        QCOMPARE(int(reports.size()), BoardCols * BoardRows);
        for (int i = 0; i < int(reports.size()); ++i) {
            // Report 25 is (1, 0) and report 799 is (31, 24).
            QCOMPARE(reports[i].c, i / BoardRows);
            QCOMPARE(reports[i].r, i % BoardRows);
            QCOMPARE(reports[i].state, Board[reports[i].c][reports[i].r]);
            if (start.empty()) {
                QCOMPARE(reports[i].state, Dead);
            }
        }
        QVERIFY(CopyIsDead());
    }

    void toggleFlipsAndReturns() {
        QCOMPARE(ToggleCell(31, 24), Live);
        QVERIFY(IsAlive(31, 24));
        QCOMPARE(ToggleCell(31, 24), Dead);
        QVERIFY(!IsAlive(31, 24));
        QVERIFY(LiveCells().empty());
    }

    void clearBoardKillsBothArrays() {
        std::fill(&Board[0][0], &Board[0][0] + BoardCols * BoardRows, Live);
        std::fill(&BoardCopy[0][0], &BoardCopy[0][0] + BoardCols * BoardRows, Live);
        ClearBoard();
        QVERIFY(LiveCells().empty());
        QVERIFY(CopyIsDead());
    }

    void matchesReferenceOnRandomBoards() {
        std::mt19937 random(20261222);
        for (int run = 0; run < 200; ++run) {
            // Densities run from 0.1 to 0.9 in nine steps, so sparse and crowded boards are both
            // met; run 4 gives 0.5.
            std::bernoulli_distribution alive(0.1 + 0.8 * (run % 9) / 8.0);
            std::vector<Cell> reference(BoardCols * BoardRows);
            for (auto& cell : reference) {
                cell = alive(random) ? Live : Dead;
            }
            std::copy(reference.begin(), reference.end(), &Board[0][0]);
            for (int generation = 0; generation < 60; ++generation) {
                StepBoard(Ignore);
                // The reference advances from its own last state and is never reloaded from Board,
                // so the two must agree over all 60 generations.
                ReferenceStep(reference);
                QVERIFY2(std::equal(reference.begin(), reference.end(), &Board[0][0]),
                         qPrintable(QString("run %1, generation %2").arg(run).arg(generation)));
                QVERIFY(CopyIsDead());
            }
        }
    }
};

QTEST_APPLESS_MAIN(BoardTest)
#include "board_test.moc"
