// The board and the count as assistive technology meets them through Qt's QAccessible: the board
// a table of its cells with the cursor's cell focused, and what the game tells a screen reader:
// the focus going to the cursor's cell as it moves, and to a message for a chosen cell, a survey
// key, a command, and, now and then, a cell that the running game changes.
#include "Announcer.h"
#include "BoardAccessible.h"
#include "BusSession.h"
#include "CellAccessible.h"
#include "GameFixture.h"
#include "X11Session.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <cstdio>

namespace {

// What a screen reader would hear: the name of each object the focus goes to, at that moment,
// and when.
struct Heard {
    QString name;
    qint64 at; // milliseconds on the suite's clock
};
QList<Heard> heard;
QElapsedTimer suiteClock;

void Record(QAccessibleEvent* event) {
    if (event->type() != QAccessible::Focus) {
        return;
    }
    QAccessibleInterface* object = event->accessibleInterface();
    heard << Heard{object != nullptr ? object->text(QAccessible::Name) : QString(),
                   suiteClock.elapsed()};
}

QStringList Names(const QList<Heard>& events) {
    QStringList names;
    for (const Heard& event : events) {
        names << event.name;
    }
    return names;
}

// A game whose board has the keyboard, with assistive technology listening; prepared unless
// asked not to be.
struct ListenedGame : GameFixture {
    explicit ListenedGame(bool prepared = true) {
        QAccessible::installUpdateHandler(Record);
        listened = QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000);
        // The commands by their components' names, for Play.
        for (auto [name, command] : {std::pair{"N1", form->N1},
                                     {"N2", form->N2},
                                     {"N3", form->N3},
                                     {"N5", form->N5},
                                     {"N8", form->N8},
                                     {"N9", form->N9},
                                     {"N10", form->N10},
                                     {"N12", form->N12}}) {
            command->setObjectName(name);
        }
        form->show();
        form->activateWindow();
        active = QTest::qWaitForWindowActive(form.get());
        if (prepared) {
            form->N4Click();
        }
        form->Client->setFocus();
        QCoreApplication::processEvents();
        heard.clear();
    }
    ~ListenedGame() {
        QAccessible::setActive(false);
        QAccessible::installUpdateHandler(nullptr);
    }
    ListenedGame(const ListenedGame&) = delete;
    ListenedGame& operator=(const ListenedGame&) = delete;

    bool active = false, listened = false;

    QAccessibleInterface* Board() const {
        return QAccessible::queryAccessibleInterface(form->Client);
    }

    // Each step of a script such as "Right Space N1 tick": a key on the board ("Num+Enter" the
    // keypad's), a menu command by its component's name, or a tick; what they tell is told by the
    // time the next step runs.
    void Play(const QString& script) {
        for (const QString& step : script.split(' ', Qt::SkipEmptyParts)) {
            if (step == "tick") {
                Tick();
            } else if (QAction* command = form->findChild<QAction*>(step); command != nullptr) {
                command->trigger();
            } else if (const QKeyCombination key = QKeySequence(step)[0];
                       key.key() < 0x100 || key.key() >= Qt::Key_Escape) {
                QTest::keyClick(form->Client, key.key(), key.keyboardModifiers());
            } else { // a letter beyond Latin-1, which QTest has no key for
                for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    QKeyEvent event(type, key.key(), key.keyboardModifiers(), step);
                    QCoreApplication::sendEvent(form->Client, &event);
                }
            }
            QCoreApplication::processEvents();
        }
    }
};

// A blinker across row 1, columns 2 to 4, the cursor on its right end.
const QString Blinker = "Right Space Right Space Right Space";

} // namespace

class AccessibleTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { suiteClock.start(); }

    // 32 columns by 25 rows of cells, each named by its place and state, one object for each
    // cell for the whole game, valid whatever its state. Only the cursor's cell is a child and
    // shows; the count comes after it, and the caption, whose word the count says, not at all.
    void boardIsATableOfItsCells() {
        ListenedGame game;
        QVERIFY(game.active && game.listened);
        QAccessibleInterface* board = game.Board();
        QCOMPARE(board->role(), QAccessible::Table);
        QCOMPARE(board->text(QAccessible::Name), "Поле");
        QAccessibleTableInterface* table = board->tableInterface();
        QVERIFY(table != nullptr);
        QCOMPARE(table->columnCount(), 32);
        QCOMPARE(table->rowCount(), 25);
        ToggleCell(5, 2);
        for (auto [c, r, name] : {std::tuple{0, 0, "Столбец 1, строка 1: мертвая"},
                                  std::tuple{5, 2, "Столбец 6, строка 3: живая"},
                                  std::tuple{31, 24, "Столбец 32, строка 25: мертвая"}}) {
            QAccessibleInterface* cell = table->cellAt(r, c);
            QCOMPARE(cell->text(QAccessible::Name), QString(name));
            QCOMPARE(cell->role(), QAccessible::Cell);
            QCOMPARE(cell->parent(), board);
            QCOMPARE(cell->tableCellInterface()->columnIndex(), c);
            QCOMPARE(cell->tableCellInterface()->rowIndex(), r);
            QCOMPARE(cell->rect().center(),
                     game.form->Client->mapToGlobal(CellCentre(c, r)) - QPoint(1, 1));
            QCOMPARE(board->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
            QCOMPARE(cell->state().offscreen, c != 0 || r != 0); // the cursor's alone shows
        }
        QCOMPARE(board->child(0), table->cellAt(0, 0));
        QCOMPARE(board->indexOfChild(table->cellAt(0, 0)), 0);
        QCOMPARE(board->child(1)->object(), game.form->Labelpok);
        for (int i = 0; i < board->childCount(); ++i) {
            QVERIFY(board->child(i)->object() != game.form->Label1);
        }
        // A cell is the same object, and valid, in either state.
        QAccessibleInterface* cell = table->cellAt(2, 5);
        ToggleCell(5, 2);
        QVERIFY(cell->isValid());
        QCOMPARE(table->cellAt(2, 5), cell);
        QCOMPARE(cell->text(QAccessible::Name), "Столбец 6, строка 3: мертвая");
    }

    // The cursor's cell, and it alone, has the focus while the board has it.
    void theCursorsCellHasTheFocus() {
        ListenedGame game;
        QVERIFY(game.active && game.listened);
        QAccessibleInterface* board = game.Board();
        game.Play("Left Down Space");
        QAccessibleInterface* cursor = board->focusChild();
        QVERIFY(cursor != nullptr);
        QCOMPARE(cursor->text(QAccessible::Name), "Столбец 32, строка 2: живая");
        QVERIFY(cursor->state().focused && !cursor->state().offscreen);
        QVERIFY(!board->tableInterface()->cellAt(1, 30)->state().focused);
        QCOMPARE(board->tableInterface()->selectedCells(), QList{cursor});
        game.form->MainMenu1->setFocus();
        QVERIFY(board->focusChild() == nullptr);
        QVERIFY(!cursor->state().focused);
    }

    // What each key and command on a prepared board (or, where it says so, before one) tells:
    // the focus going to the cursor's new cell, or to the words of a message.
    void keysAndCommandsSpeak_data() {
        QTest::addColumn<bool>("prepared");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("told");
        const auto row = [](const char* name, bool prepared, const QString& setup,
                            const QString& script, const QStringList& told) {
            QTest::newRow(name) << prepared << setup << script << told;
        };
        row("arrows", true, "", "Right Down Left Up",
            {"Столбец 2, строка 1: мертвая", "Столбец 2, строка 2: мертвая",
             "Столбец 1, строка 2: мертвая", "Столбец 1, строка 1: мертвая"});
        row("round the edges", true, "", "Left Up",
            {"Столбец 32, строка 1: мертвая", "Столбец 32, строка 25: мертвая"});
        row("Home and End", true, "Right Right Down", "End Home",
            {"Столбец 32, строка 2: мертвая", "Столбец 1, строка 2: мертвая"});
        row("Ctrl+Home and Ctrl+End", true, "Right Right Down", "Ctrl+End Ctrl+Home",
            {"Столбец 32, строка 25: мертвая", "Столбец 1, строка 1: мертвая"});
        row("Page Down and Page Up, round the edges", true, "Right", "PgDown PgUp PgUp",
            {"Столбец 2, строка 6: мертвая", "Столбец 2, строка 1: мертвая",
             "Столбец 2, строка 21: мертвая"});
        row("keypad arrows", true, "", "Num+Right Num+Down",
            {"Столбец 2, строка 1: мертвая", "Столбец 2, строка 2: мертвая"});
        row("Space, Enter, keypad Enter", true, "", "Space Return Num+Enter",
            {"Столбец 1, строка 1: живая", "Столбец 1, строка 1: мертвая",
             "Столбец 1, строка 1: живая"});
        row("the count before a generation", true, "", "G", {"Поколение: пока нет"});
        row("the count while the game runs", true, "N1 tick tick", "G", {"Поколение: 2"});
        row("the cursor's row", true, Blinker, "R Down R",
            {"Строка 1: живые 2, 3, 4", "Столбец 4, строка 2: мертвая", "Строка 2: живых нет"});
        row("the live cells", true, Blinker, "L", {"Живых клеток: 3"});
        row("no live cells", true, "", "L", {"Живых клеток нет"});
        row("the Russian layout's letters", true, "Space", "П К Д",
            {"Поколение: пока нет", "Строка 1: живые 1", "Живых клеток: 1"});
        row("keys the board does not use", true, "", "A 5 Ctrl+Space Shift+Right Alt+Home", {});
        row("Start game", true, "", "N1", {"Игра начата"});
        row("Pause", true, "N1", "N2", {"Игра на паузе"});
        row("Continue life", true, "N1 N2", "N3", {"Игра продолжается"});
        row("Continue life before Start game", true, "", "N3", {"Игра не начата"});
        row("Start game with no board", false, "", "N1", {"Поле не задано"});
        row("Continue life with no board", false, "", "N3", {"Поле не задано"});
        row("a colour", true, "", "N8 N12", {"Цвет: красный", "Цвет: черный"});
        row("a colour with no board", false, "", "N10", {"Цвет: желтый"});
        row("keys with no board", false, "", "Right Space G R L", {});
    }
    void keysAndCommandsSpeak() {
        QFETCH(bool, prepared);
        QFETCH(QString, setup);
        QFETCH(QString, script);
        QFETCH(QStringList, told);
        ListenedGame game(prepared);
        QVERIFY(game.active && game.listened);
        game.Play(setup);
        heard.clear();
        game.Play(script);
        QCOMPARE(Names(heard), told);
    }

    // What assistive technology reads of the board, the count and the colour menu in each state:
    // before a board the board says so and has no cell, nothing focused or selected.
    void states_data() {
        QTest::addColumn<bool>("prepared");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("board");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("focused"); // the cell with the focus, if any
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("colour"); // the colour checked
        QTest::newRow("before a board") << false << ""
                                        << "Поле не задано" << 0 << ""
                                        << "Поколение: пока нет"
                                        << "Черный";
        QTest::newRow("prepared") << true << ""
                                  << "Поле" << 25 << "Столбец 1, строка 1: мертвая"
                                  << "Поколение: пока нет"
                                  << "Черный";
        QTest::newRow("a generation") << true << "N1 tick"
                                      << "Поле" << 25 << "Столбец 1, строка 1: мертвая"
                                      << "Поколение: 1"
                                      << "Черный";
        QTest::newRow("reset") << true << "N1 tick N5"
                               << "Поле" << 25 << "Столбец 1, строка 1: мертвая"
                               << "Поколение: пока нет"
                               << "Черный";
        QTest::newRow("a colour before a board") << false << "N9"
                                                 << "Поле не задано" << 0 << ""
                                                 << "Поколение: пока нет"
                                                 << "Синий";
    }
    void states() {
        QFETCH(bool, prepared);
        QFETCH(QString, script);
        QFETCH(QString, board);
        QFETCH(int, rows);
        QFETCH(QString, focused);
        QFETCH(QString, count);
        QFETCH(QString, colour);
        ListenedGame game(prepared);
        QVERIFY(game.active && game.listened);
        game.Play(script);
        QAccessibleInterface* table = game.Board();
        QCOMPARE(table->text(QAccessible::Name), board);
        QCOMPARE(table->tableInterface()->rowCount(), rows);
        QCOMPARE(table->tableInterface()->columnCount(), rows == 0 ? 0 : 32);
        QAccessibleInterface* cell = table->focusChild();
        QCOMPARE(cell != nullptr ? cell->text(QAccessible::Name) : QString(), focused);
        QCOMPARE(table->tableInterface()->selectedCellCount(), focused.isEmpty() ? 0 : 1);
        QCOMPARE(
            QAccessible::queryAccessibleInterface(game.form->Labelpok)->text(QAccessible::Name),
            count);
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(game.form->MainMenu1);
        QAccessibleInterface* change = bar->child(5);
        QVERIFY(change->state().hasPopup);
        QAccessibleInterface* colours = change->child(0);
        QCOMPARE(colours->text(QAccessible::Name), "Изменить цвет");
        QStringList checked;
        for (int i = 0; i < colours->childCount(); ++i) {
            QVERIFY(colours->child(i)->state().checkable);
            if (colours->child(i)->state().checked) {
                checked << colours->child(i)->text(QAccessible::Name);
            }
        }
        QCOMPARE(checked, QStringList{colour});
    }

    // A running game with the cursor on a cell that every generation turns: its state is told
    // at most once in the interval, each time as it is then, however many ticks change it.
    void aRunningGameIsToldAtMostOnceAWhile() {
        ListenedGame game;
        QVERIFY(game.active && game.listened);
        game.Play(Blinker + " N1");
        heard.clear();
        QStringList states;
        QList<qint64> at;
        // Each told as the cell is then, by a tick or by the wait that follows one.
        const auto take = [&] {
            for (const Heard& told : std::as_const(heard)) {
                states << told.name;
                at << told.at;
                QCOMPARE(told.name, IsAlive(3, 0) ? "живая" : "мертвая");
            }
            heard.clear();
        };
        QElapsedTimer run;
        run.start();
        for (int tick = 0; tick < 16; ++tick) { // eight seconds of the game's pace
            QTest::qWait(TForm1::RunningInterval);
            take();
            game.Play("tick");
            take();
        }
        QVERIFY2(states.size() >= 2 &&
                     states.size() <= run.elapsed() / Announcer::TickTellInterval + 1,
                 qPrintable(states.join(", ")));
        for (qsizetype i = 1; i < at.size(); ++i) {
            QVERIFY(at[i] - at[i - 1] >= Announcer::TickTellInterval - 5); // to the millisecond
        }
        // Long after the last, a chosen cell is still told whole, as chosen.
        QTest::qWait(Announcer::TickTellInterval);
        heard.clear();
        game.Play("Space");
        QCOMPARE(Names(heard), QStringList{CellAccessible::Name(3, 0, IsAlive(3, 0))});
    }

    // With the menu bar in keyboard mode, as after F10, a tick that changes the cursor's cell
    // tells nothing: the focus is the menu's.
    void noCellToldWithoutTheBoardsFocus() {
        ListenedGame game;
        QVERIFY(game.active && game.listened);
        game.Play(Blinker + " N1");
        game.form->MainMenu1->setFocus();
        QCoreApplication::processEvents();
        heard.clear();
        for (int tick = 0; tick < 8; ++tick) {
            QTest::qWait(TForm1::RunningInterval);
            game.Play("tick");
        }
        QCOMPARE(Names(heard), QStringList{});
    }

    // The board taking the keyboard before a board is prepared tells no cell, and none is
    // focused, selected or shown.
    void noCellBeforeABoard() {
        ListenedGame game(false);
        QVERIFY(game.active && game.listened);
        game.form->MainMenu1->setFocus();
        QCoreApplication::processEvents();
        game.form->Client->setFocus();
        QCoreApplication::processEvents();
        QAccessibleInterface* board = game.Board();
        QStringList cells;
        for (const Heard& told : std::as_const(heard)) {
            if (told.name.startsWith("Столбец")) {
                cells << told.name;
            }
        }
        QCOMPARE(cells, QStringList{});
        QVERIFY(board->focusChild() == nullptr);
        QVERIFY(board->tableInterface()->selectedCells().isEmpty());
        QCOMPARE(board->tableInterface()->cellAt(0, 0), nullptr);
        QVERIFY(static_cast<BoardAccessible*>(board)->Cell(0, 0)->state().offscreen);
    }

    // Enter on the keypad, with the keypad's modifier as the keyboard sends it, chooses the
    // cursor's cell as the main Enter does.
    void keypadEnterChoosesTheCell() {
        ListenedGame game;
        QVERIFY(game.active && game.listened);
        QTest::keyClick(game.form->Client, Qt::Key_Enter, Qt::KeypadModifier);
        QCoreApplication::processEvents();
        QVERIFY(IsAlive(0, 0));
        QCOMPARE(Names(heard), QStringList{"Столбец 1, строка 1: живая"});
    }
};

// Qt hands accessibility events on only while its platform's bridge to assistive technology is
// active, which the offscreen platform has none of: an X server and a session bus of our own, the
// bridge kept on; the test's handler takes the events, so that none leave the process.
int main(int argc, char* argv[]) {
    const x11::Session display(std::vector<std::string>{});
    if (!display.Started()) {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    const support::BusSession bus;
    if (!bus.Started()) {
        std::fprintf(stderr, "no session bus\n");
        return 1;
    }
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    AccessibleTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "accessible_test.moc"
