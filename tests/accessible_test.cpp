// The board and the count as assistive technology meets them through Qt's QAccessible: the board
// a table of its cells with the cursor's cell focused, and the events that a screen reader
// speaks: the focus going to the cursor's cell as it moves or changes, and the count shown.
#include "BusSession.h"
#include "GameFixture.h"
#include "Keys.h"
#include "X11Session.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTest>

#include <cstdio>

namespace {

// What a screen reader would hear of: each event's type and its object's name at that moment.
struct Heard {
    QAccessible::Event type;
    QString name;
};
QList<Heard> heard;

void Record(QAccessibleEvent* event) {
    const QAccessible::Event type = event->type();
    if (type != QAccessible::Focus && type != QAccessible::ObjectShow) {
        return;
    }
    QAccessibleInterface* object = event->accessibleInterface();
    heard << Heard{type, object != nullptr ? object->text(QAccessible::Name) : QString()};
}

QStringList Focused(const QList<Heard>& events) {
    QStringList names;
    for (const Heard& event : events) {
        if (event.type == QAccessible::Focus) {
            names << event.name;
        }
    }
    return names;
}

// A game whose board has the keyboard, with assistive technology listening.
struct ListenedGame : GameFixture {
    ListenedGame() {
        QAccessible::installUpdateHandler(Record);
        listened = QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000);
        form->show();
        form->activateWindow();
        active = QTest::qWaitForWindowActive(form.get());
        form->N4Click();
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
};

} // namespace

class AccessibleTest : public QObject {
    Q_OBJECT

  private slots:
    // 32 columns by 25 rows of cells, each named by its place and state, row by row, then the
    // count; the caption, whose word the count's name says, is not among them.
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
        QCOMPARE(board->childCount(), 32 * 25 + 1);
        ToggleCell(5, 2);
        for (auto [c, r, name] : {std::tuple{0, 0, "Столбец 1, строка 1: мертвая"},
                                  std::tuple{5, 2, "Столбец 6, строка 3: живая"},
                                  std::tuple{31, 24, "Столбец 32, строка 25: мертвая"}}) {
            QAccessibleInterface* cell = table->cellAt(r, c);
            QCOMPARE(cell->text(QAccessible::Name), QString(name));
            QCOMPARE(board->child(r * 32 + c), cell);
            QCOMPARE(board->indexOfChild(cell), r * 32 + c);
            QCOMPARE(cell->parent(), board);
            QCOMPARE(cell->tableCellInterface()->columnIndex(), c);
            QCOMPARE(cell->tableCellInterface()->rowIndex(), r);
            QCOMPARE(cell->rect().center(),
                     game.form->Client->mapToGlobal(CellCentre(c, r)) - QPoint(1, 1));
            QCOMPARE(board->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
        }
        QCOMPARE(board->child(32 * 25)->object(), game.form->Labelpok);
        QCOMPARE(board->child(32 * 25)->role(), QAccessible::Notification);
        for (int i = 0; i < board->childCount(); ++i) {
            QVERIFY(board->child(i)->object() != game.form->Label1);
        }
        // A cell in its old state is gone from the board once its state has changed.
        QAccessibleInterface* live = table->cellAt(2, 5);
        ToggleCell(5, 2);
        QVERIFY(!live->isValid());
        QCOMPARE(table->cellAt(2, 5)->text(QAccessible::Name), "Столбец 6, строка 3: мертвая");
    }

    // The cursor's cell, and it alone, has the focus while the board has it.
    void theCursorsCellHasTheFocus() {
        ListenedGame game;
        QVERIFY(game.active && game.listened);
        QAccessibleInterface* board = game.Board();
        PressKeys(game.form->Client, "Left Down Space");
        QAccessibleInterface* cursor = board->focusChild();
        QVERIFY(cursor != nullptr);
        QCOMPARE(cursor->text(QAccessible::Name), "Столбец 32, строка 2: живая");
        QVERIFY(cursor->state().focused);
        QVERIFY(!board->tableInterface()->cellAt(1, 30)->state().focused);
        QCOMPARE(board->tableInterface()->selectedCells(), QList{cursor});
        game.form->MainMenu1->setFocus();
        QVERIFY(board->focusChild() == nullptr);
        QVERIFY(!cursor->state().focused);
    }

    // The focus goes to the cursor's cell as the cursor moves and each time its cell changes, by
    // a toggle or by a tick; a tick that leaves it as it was tells nothing.
    void eventsTellTheCursorsCell_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QStringList>("told");
        // A blinker across row 1, columns 2 to 4, the cursor on its right end.
        const QString blinker = "Right Space Right Space Right Space";
        QTest::newRow("arrows") << ""
                                << "Right Down Left Up" << 0
                                << QStringList{"Столбец 2, строка 1: мертвая",
                                               "Столбец 2, строка 2: мертвая",
                                               "Столбец 1, строка 2: мертвая",
                                               "Столбец 1, строка 1: мертвая"};
        QTest::newRow("round the edges")
            << ""
            << "Left Up" << 0
            << QStringList{"Столбец 32, строка 1: мертвая", "Столбец 32, строка 25: мертвая"};
        QTest::newRow("Space, Enter, keypad Enter")
            << ""
            << "Space Return Enter" << 0
            << QStringList{"Столбец 1, строка 1: живая", "Столбец 1, строка 1: мертвая",
                           "Столбец 1, строка 1: живая"};
        QTest::newRow("a tick that ends the cell")
            << blinker << "" << 1 << QStringList{"Столбец 4, строка 1: мертвая"};
        QTest::newRow("ticks that bring it and end it")
            << blinker << "Left Down" << 2
            << QStringList{"Столбец 3, строка 1: живая", "Столбец 3, строка 2: мертвая",
                           "Столбец 3, строка 2: живая", "Столбец 3, строка 2: мертвая"};
        QTest::newRow("ticks that leave it alive")
            << blinker << "Left" << 4 << QStringList{"Столбец 3, строка 1: живая"};
        QTest::newRow("ticks far from the cursor")
            << blinker << "Down Down Down" << 3
            << QStringList{"Столбец 4, строка 2: мертвая", "Столбец 4, строка 3: мертвая",
                           "Столбец 4, строка 4: мертвая"};
        QTest::newRow("keys the board does not use") << ""
                                                     << "A 5 Ctrl+Space" << 0 << QStringList{};
    }
    void eventsTellTheCursorsCell() {
        QFETCH(QString, setup);
        QFETCH(QString, keys);
        QFETCH(int, ticks);
        QFETCH(QStringList, told);
        ListenedGame game;
        QVERIFY(game.active && game.listened);
        game.form->N1Click();
        PressKeys(game.form->Client, setup);
        heard.clear();
        PressKeys(game.form->Client, keys);
        for (int i = 0; i < ticks; ++i) {
            game.Tick();
        }
        QCOMPARE(Focused(heard), told);
        QVERIFY(heard.size() == told.size()); // and nothing else
    }

    // The count key (G, or П where the Russian layout is on) shows the count as it is now, each
    // time, the same count twice and counts of the same length in a row too.
    void countKeyShowsTheCurrentCount() {
        ListenedGame game;
        QVERIFY(game.active && game.listened);
        game.form->N1Click();
        const auto shown = [] {
            QStringList names;
            for (const Heard& event : heard) {
                if (event.type == QAccessible::ObjectShow) {
                    names << event.name;
                }
            }
            return names;
        };
        QTest::keyClick(game.form->Client, Qt::Key_G);
        game.Tick();
        game.Tick();
        QTest::keyClick(game.form->Client, Qt::Key_G);
        QTest::keyClick(game.form->Client, Qt::Key_G);
        game.Tick();
        QKeyEvent pe(QEvent::KeyPress, 0x041F, Qt::NoModifier, "П");
        QCoreApplication::sendEvent(game.form->Client, &pe);
        QCOMPARE(shown(),
                 (QStringList{"Поколение:", "Поколение: 2", "Поколение: 2", "Поколение: 3"}));
        QVERIFY(Focused(heard).isEmpty()); // the count key leaves the cursor where it was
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
