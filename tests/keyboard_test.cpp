// The game without a mouse: the menu bar's highlight in keyboard mode, the cell cursor on the
// board, and what assistive technology reads of the window.
#include "GameFixture.h"
#include "Keys.h"
#include "LiveCells.h"
#include "MenuBarStyle.h"
#include "OffscreenMain.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>
#include <QWindow>

namespace {

// A style that leaves the menu bar out of keyboard navigation.
class NoAltStyle : public QProxyStyle {
  public:
    NoAltStyle() : QProxyStyle(QStyleFactory::create("windows")) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        return hint == SH_MenuBar_AltKeyNavigation
                   ? 0
                   : QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

bool HasCursorColour(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == BoardCursor::Color) {
                return true;
            }
        }
    }
    return false;
}

QImage Shown(const TForm1& form) {
    return form.Client->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the window system has of the client area once every pending repaint is done: unlike
// grab(), which draws everything anew, this keeps whatever a repaint left out.
QImage OnScreen(TForm1& form) {
    QCoreApplication::processEvents();
    const QRect client(form.Client->mapTo(&form, QPoint(0, 0)), form.Client->size());
    return form.screen()
        ->grabWindow(form.winId(), client.x(), client.y(), client.width(), client.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

    // The bar as it shows, in item's place.
    static QImage ItemShown(QMenuBar* bar, QAction* item) {
        return bar->grab(bar->actionGeometry(item)).toImage();
    }

  private slots:
    // In keyboard mode the item that Enter would run is drawn unlike the others, under a style
    // that highlights only pressed items and under one that would keep the bar from the keys.
    void keyboardModeShowsTheCurrentItem_data() {
        QTest::addColumn<QString>("style");
        QTest::newRow("fusion") << "fusion";
        QTest::newRow("windows") << "windows";
        QTest::newRow("no Alt navigation") << "";
    }
    void keyboardModeShowsTheCurrentItem() {
        QFETCH(QString, style);
        const QString desktop = QApplication::style()->name();
        const auto restore = qScopeGuard([&desktop] { QApplication::setStyle(desktop); });
        QApplication::setStyle(style.isEmpty() ? "windows" : style);
        std::unique_ptr<MenuBarStyle> noAlt; // a widget's style is not its own: it outlives it
        GameFixture game;
        TForm1& form = *game.form;
        if (style.isEmpty()) {
            noAlt = std::make_unique<MenuBarStyle>(new NoAltStyle);
            form.MainMenu1->setStyle(noAlt.get());
        }
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QMenuBar* bar = form.MainMenu1;
        const QImage plain1 = ItemShown(bar, form.N1), plain2 = ItemShown(bar, form.N2);

        QTest::keyClick(form.windowHandle(), Qt::Key_F10);
        QTRY_VERIFY(bar->hasFocus());
        QCOMPARE(bar->activeAction(), form.N1);
        QVERIFY(ItemShown(bar, form.N1) != plain1);
        QCOMPARE(ItemShown(bar, form.N2), plain2);

        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(bar->activeAction(), form.N2);
        QCOMPARE(ItemShown(bar, form.N1), plain1);
        QVERIFY(ItemShown(bar, form.N2) != plain2);

        QTest::keyClick(bar, Qt::Key_Escape);
        QTRY_VERIFY(!bar->hasFocus());
        QCOMPARE(ItemShown(bar, form.N2), plain2);
    }

    // The item that the keyboard has reached stands out from the plain bar at least as much as a
    // hovered one does, under each style: summed over the item, the colour's change from plain.
    void keyboardHighlightIsAsVisibleAsHover_data() {
        QTest::addColumn<QString>("style");
        QTest::newRow("fusion") << "fusion";
        QTest::newRow("windows") << "windows";
    }
    void keyboardHighlightIsAsVisibleAsHover() {
        QFETCH(QString, style);
        const QString desktop = QApplication::style()->name();
        const auto restore = qScopeGuard([&desktop] { QApplication::setStyle(desktop); });
        QApplication::setStyle(style);
        GameFixture game;
        TForm1& form = *game.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QMenuBar* bar = form.MainMenu1;
        const QImage plain = ItemShown(bar, form.N2);
        // How far the item's mean colour moves from the plain one's.
        const auto change = [&plain](const QImage& shown) {
            qint64 red = 0, green = 0, blue = 0;
            for (int y = 0; y < plain.height(); ++y) {
                for (int x = 0; x < plain.width(); ++x) {
                    const QRgb a = plain.pixel(x, y), b = shown.pixel(x, y);
                    red += qRed(b) - qRed(a);
                    green += qGreen(b) - qGreen(a);
                    blue += qBlue(b) - qBlue(a);
                }
            }
            return (qAbs(red) + qAbs(green) + qAbs(blue)) / (plain.width() * plain.height());
        };
        const auto hoverOver = [bar](QAction* item) {
            const QPointF at = bar->actionGeometry(item).center();
            QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, {});
            QCoreApplication::sendEvent(bar, &move);
        };
        hoverOver(form.N2);
        QCOMPARE(bar->activeAction(), form.N2);
        const qint64 hover = change(ItemShown(bar, form.N2));
        hoverOver(form.N6);
        QTest::keyClick(form.windowHandle(), Qt::Key_F10);
        QTRY_VERIFY(bar->hasFocus());
        for (int i = 0; i < 7 && bar->activeAction() != form.N2; ++i) {
            QTest::keyClick(bar, Qt::Key_Right);
        }
        QCOMPARE(bar->activeAction(), form.N2);
        const qint64 keyboard = change(ItemShown(bar, form.N2));
        QVERIFY2(keyboard >= hover && keyboard > 0,
                 qPrintable(QString("keyboard %1, hover %2").arg(keyboard).arg(hover)));
    }

    // The cursor starts on the first cell and wraps round as the board does; Space and Enter
    // toggle its cell as a click would, while the game runs too.
    void keysToggleTheCursorsCell_data() {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<QPoint>>("live");
        const QStringList ready{"points"};
        QTest::newRow("Space on the first cell") << ready << "Space" << QList<QPoint>{{0, 0}};
        QTest::newRow("Right, Down, Return")
            << ready << "Right Down Return" << QList<QPoint>{{1, 1}};
        QTest::newRow("keypad Enter") << ready << "Right Num+Enter" << QList<QPoint>{{1, 0}};
        QTest::newRow("left of the first column")
            << ready << "Left Space" << QList<QPoint>{{31, 0}};
        QTest::newRow("above the first row") << ready << "Up Space" << QList<QPoint>{{0, 24}};
        QTest::newRow("right round the board")
            << ready << QString("Right ").repeated(32) + "Space" << QList<QPoint>{{0, 0}};
        QTest::newRow("down round the board")
            << ready << QString("Down ").repeated(26) + "Space" << QList<QPoint>{{0, 1}};
        QTest::newRow("twice is no change") << ready << "Space Space" << QList<QPoint>{};
        QTest::newRow("a pattern")
            << ready << "Space Right Space Right Space" << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}};
        QTest::newRow("while the game runs")
            << QStringList{"points", "start"} << "Down Space" << QList<QPoint>{{0, 1}};
        QTest::newRow("before the board is ready") << QStringList{} << "Space" << QList<QPoint>{};
        QTest::newRow("after Start game alone")
            << QStringList{"start"} << "Right Return" << QList<QPoint>{};
        QTest::newRow("with a modifier") << ready << "Ctrl+Space Shift+Return" << QList<QPoint>{};
        QTest::newRow("keys the board does not use") << ready << "A Tab 5" << QList<QPoint>{};
    }
    void keysToggleTheCursorsCell() {
        QFETCH(QStringList, script);
        QFETCH(QString, keys);
        QFETCH(QList<QPoint>, live);
        GameFixture game;
        TForm1& form = *game.form;
        for (const QString& command : script) {
            command == "points" ? form.N4Click() : form.N1Click();
        }
        PressKeys(form.Client, keys);
        QCOMPARE(LiveCells(), live);
        for (QPoint cell : live) {
            QCOMPARE(game.Disc(cell.x(), cell.y()), Black);
        }
    }

    // Home and End go to the row's ends, with Ctrl to the board's corners, the Page keys five
    // rows round the edges; R, L and G tell and move nothing. None of them changes a cell.
    void surveyKeysMoveTheCursor_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QPoint>("cell");
        QTest::newRow("End") << "Right Down End" << QPoint(31, 1);
        QTest::newRow("Home") << "Right Down End Left Home" << QPoint(0, 1);
        QTest::newRow("Ctrl+End") << "Right Down Ctrl+End" << QPoint(31, 24);
        QTest::newRow("Ctrl+Home") << "Ctrl+End Left Up Ctrl+Home" << QPoint(0, 0);
        QTest::newRow("Page Down") << "Right PgDown PgDown" << QPoint(1, 10);
        QTest::newRow("Page Up round the top") << "Down PgUp" << QPoint(0, 21);
        QTest::newRow("Page Down round the bottom") << "Ctrl+End PgDown" << QPoint(31, 4);
        QTest::newRow("keypad Home and End") << "Num+End Num+Home Num+PgDown" << QPoint(0, 5);
        QTest::newRow("the keys that tell") << "Right G R L" << QPoint(1, 0);
        QTest::newRow("with Shift or Alt") << "Shift+End Alt+Home Shift+PgDown" << QPoint(0, 0);
    }
    void surveyKeysMoveTheCursor() {
        QFETCH(QString, keys);
        QFETCH(QPoint, cell);
        GameFixture game;
        game.form->N4Click();
        ToggleCell(5, 5);
        PressKeys(game.form->Client, keys);
        QCOMPARE(QPoint(game.form->Client->Cursor().Column(), game.form->Client->Cursor().Row()),
                 cell);
        QCOMPARE(LiveCells(), QList<QPoint>{QPoint(5, 5)});
    }

    // The cursor shows over the picture, never in it, once the keyboard has been used on the
    // board; a click hides it. Its outline stands apart from the field and every disc colour.
    void cursorShowsOverThePicture() {
        GameFixture game;
        TForm1& form = *game.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.N4Click();
        QVERIFY(!HasCursorColour(Shown(form)));
        PressKeys(form.Client, "Right Down Space");
        const QRect box = form.Client->Cursor().Rect(form.Client->Geometry());
        QCOMPARE(box, QRect(36, 36, 18, 18)); // cell (1, 1)'s disc box
        QImage shown = Shown(form);
        for (QPoint ring : {box.topLeft(), box.bottomRight(), box.topLeft() + QPoint(1, 9),
                            box.topRight() + QPoint(-1, 9), box.bottomLeft() + QPoint(9, -1)}) {
            QCOMPARE(shown.pixel(ring), BoardCursor::Color);
        }
        QCOMPARE(shown.pixel(box.center()), Black); // the disc inside it
        QVERIFY(!HasCursorColour(form.Client->Picture()));
        for (QRgb colour : CellPalette) {
            QVERIFY(qAbs(qRed(colour) - qRed(BoardCursor::Color)) +
                        qAbs(qGreen(colour) - qGreen(BoardCursor::Color)) +
                        qAbs(qBlue(colour) - qBlue(BoardCursor::Color)) >=
                    255);
        }
        QVERIFY(White != BoardCursor::Color);

        game.Click(QPoint(100, 100));
        QVERIFY(IsAlive(4, 4));
        QVERIFY(!HasCursorColour(Shown(form)));
        PressKeys(form.Client, "Left");
        QCOMPARE(form.Client->Cursor().Rect(form.Client->Geometry()), QRect(16, 36, 18, 18));
        QVERIFY(HasCursorColour(Shown(form)));
    }

    // Each move repaints the cell the cursor left as well as the one it reached: on the screen
    // no outline is left behind, wherever the cursor goes, round the edges too.
    void cursorLeavesNoOutlineBehind() {
        GameFixture game;
        TForm1& form = *game.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.N4Click();
        // Each move shown before the next, so that none is merged into a later repaint.
        for (const QString& key : QString("Right Down Left Up Up Left").split(' ')) {
            PressKeys(form.Client, key);
            OnScreen(form);
        }
        const QImage screen = OnScreen(form);
        const QRect board(0, 0, TForm1::ClientSize.width(), FieldBottom + 5);
        QImage expected = form.Client->Picture().copy(board);
        QPainter painter(&expected);
        form.Client->Cursor().Paint(painter, form.Client->Geometry());
        painter.end();
        QCOMPARE(screen.copy(board), expected);
        QCOMPARE(form.Client->Cursor().Rect(form.Client->Geometry()), UnitGeometry.DiscBox(31, 24));
    }

    // Played with the mouse alone, the window shows exactly its picture: no cursor anywhere.
    void mouseOnlyPlayNeverShowsTheCursor() {
        GameFixture game;
        TForm1& form = *game.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.N4Click();
        for (int c : {4, 5, 6}) {
            game.Click(CellCentre(c, 5));
            QTest::qWait(QApplication::doubleClickInterval() + 50); // three clicks, no double
        }
        form.N1Click();
        game.Tick();
        game.Tick();
        form.N8Click();
        QCOMPARE(LiveCells(), (QList<QPoint>{{4, 5}, {5, 5}, {6, 5}}));
        const QRect board(0, 0, TForm1::ClientSize.width(),
                          FieldBottom + 5); // above the labels, drawn by themselves
        QCOMPARE(Shown(form).copy(board), form.Client->Picture().copy(board));
    }

    // The board, the count and the menu items, as assistive technology reads them.
    void accessibleNamesAndDescriptions() {
        GameFixture game;
        TForm1& form = *game.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(form.Client);
        QCOMPARE(board->text(QAccessible::Name), "Поле не задано");
        QVERIFY(board->tableInterface()->selectedCells().isEmpty()); // no cursor before a board
        const auto cursorsCell = [board] {
            const QList<QAccessibleInterface*> cells = board->tableInterface()->selectedCells();
            return cells.size() == 1 ? cells[0]->text(QAccessible::Name) : QString();
        };
        form.N4Click();
        QCOMPARE(board->text(QAccessible::Name), "Поле");
        QCOMPARE(cursorsCell(), "Столбец 1, строка 1: мертвая");
        PressKeys(form.Client, "Left Left Down Space");
        QCOMPARE(cursorsCell(), "Столбец 31, строка 2: живая");
        PressKeys(form.Client, "Up");
        QCOMPARE(cursorsCell(), "Столбец 31, строка 1: мертвая");
        form.N1Click();
        game.Tick(); // the lone cell dies
        PressKeys(form.Client, "Down");
        QCOMPARE(cursorsCell(), "Столбец 31, строка 2: мертвая");

        QAccessibleInterface* count = QAccessible::queryAccessibleInterface(form.Labelpok);
        QCOMPARE(count->text(QAccessible::Name), "Поколение: 1");
        Generation = 11;
        game.Tick();
        QCOMPARE(count->text(QAccessible::Name), "Поколение: 12");
        form.N5Click();
        QCOMPARE(count->text(QAccessible::Name), "Поколение: пока нет");

        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(form.MainMenu1);
        const QStringList names{"Начать игру",  "Пауза",    "Продолжить жизнь",
                                "Задать точки", "Сбросить", "Изменить цвет",
                                "Выход"};
        QCOMPARE(bar->childCount(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            QAccessibleInterface* item = bar->child(i);
            QCOMPARE(item->text(QAccessible::Name), names[i]);
            QCOMPARE(item->role(), QAccessible::MenuItem);
            QCOMPARE(item->parent()->object(), form.MainMenu1);
            QCOMPARE(item->rect().center(),
                     form.MainMenu1->mapToGlobal(
                         form.MainMenu1->actionGeometry(form.MainMenu1->actions()[i]).center()));
        }
        QCOMPARE(form.N1->text(), "    Начать игру   "); // the caption keeps its spaces
        QAccessibleInterface* colours = bar->child(5)->child(0);
        QCOMPARE(colours->object(), form.N7);
        QCOMPARE(colours->child(1)->text(QAccessible::Name), "Синий");
        // Pressed through assistive technology, an item runs its command.
        bar->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!form.Timer1->Enabled());
    }
};

OFFSCREEN_TEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
