// The game window: its components under the names the game knows them by, the handlers of the
// menu commands, of a click on the board and of the timer's tick, and the game's state. How the
// window fits the desktop lives in fit/, how screen readers meet it in accessibility/.
#pragma once

#include "Timer.h"

#include <QMainWindow>

#include <cstdint>

class ClientArea;
class MenuBarFit;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;

// The game's state: set by the unit's start, changed only by TForm1's handlers. The cells are the
// board's own (Board), the colour the painter's (ColorIndex).
extern bool BoardReady;         // once Set points or Reset has run, for good
extern bool GameStarted;        // once Start game found the board ready, for good
extern std::int32_t Generation; // counts on, wrapping as a 32-bit counter does

// The unit's start values, before the window exists: the flags, the count and the colour.
void InitializeUnit1();

class TForm1 : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr QPoint OuterCorner{523, 373}; // of the window's frame, on the screen
    static constexpr QSize ClientSize{677, 545};
    static constexpr QRgb SkyBlue = qRgb(166, 202, 240);
    static constexpr int RunningInterval = 500; // milliseconds, from the first generation on

    explicit TForm1(QWidget* parent = nullptr);

    // The components, under the game's own names.
    ClientArea* Client = nullptr; // the client area: the board's picture, clicks and keys
    QMenuBar* MainMenu1 = nullptr;
    QAction* N1 = nullptr;    // Начать игру: Start game
    QAction* N2 = nullptr;    // Пауза: Pause
    QAction* N3 = nullptr;    // Продолжить жизнь: Continue life
    QAction* N4 = nullptr;    // Задать точки: Set points
    QAction* N5 = nullptr;    // Сбросить: Reset
    QMenu* N7 = nullptr;      // Изменить цвет: Change colour, the drop-down of N8..N12
    QAction* N8 = nullptr;    // Красный: red
    QAction* N9 = nullptr;    // Синий: blue
    QAction* N10 = nullptr;   // Желтый: yellow
    QAction* N11 = nullptr;   // Зеленый: green
    QAction* N12 = nullptr;   // Черный: black
    QAction* N6 = nullptr;    // Выход: Exit
    QLabel* Label1 = nullptr; // "Поколение:", the caption under the board
    QLabel* Labelpok = nullptr; // the generation count after it
    Timer* Timer1 = nullptr;    // one generation a tick

    // The handlers, each named for its component and event. Each runs to completion; what it
    // drew is shown by one repaint after it.
    void N1Click();
    void N2Click();
    void N3Click();
    void N4Click();
    void N5Click();
    void N6Click();
    void N8Click();
    void N9Click();
    void N10Click();
    void N11Click();
    void N12Click();
    void FormClick(int c, int r); // a click on cell (c, r), or Space or Enter on the cursor's
    void Timer1Timer();

    // The picture at devicePixelRatio of the screen's pixels per logical pixel, and every part
    // of the window zoomed by zoom: the client area, the labels and the menu bar. The board, if
    // there is one, is drawn anew.
    void ApplyScale(double devicePixelRatio, double zoom);

  private:
    void CreateMenu();
    void CreateLabels();
    QAction* AddCommand(QWidget* menu, const QString& caption, void (TForm1::*handler)());

    void PrepareBoard();
    void ShowCount(const QString& text); // and its repaint, where it was and where it is
    void RedrawBoard();
    void ChooseColor(int index);
    void ShowError(const QString& text);

    MenuBarFit* menuBarFit_ = nullptr;
};
