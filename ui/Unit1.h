// The game window: its components under the names the game knows them by, the handlers of the
// menu commands, of a click on the board and of the timer's tick, and the game's state. How the
// window fits the desktop lives beside it, each job in a file of its own.
#pragma once

#include "Timer.h"

#include <QImage>
#include <QMainWindow>

#include <cstdint>

class ClientArea;
class MenuBarFit;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;

// The game's state: set by the unit's start, changed only by TForm1's handlers.
extern bool BoardReady;         // once Set points or Reset has run, for good
extern bool GameStarted;        // once Start game found the board ready, for good
extern std::int32_t Generation; // counts on, wrapping as a 32-bit counter does

// The unit's start values, before the window exists.
void InitializeUnit1();

class TForm1 : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr QPoint OuterCorner{523, 373}; // of the window's frame, on the screen
    static constexpr QSize ClientSize{677, 545};
    static constexpr QRgb SkyBlue = qRgb(166, 202, 240);
    static constexpr int RunningInterval = 500; // milliseconds, from the first generation on

    explicit TForm1(QWidget* parent = nullptr);

    // What was drawn, as the client area shows it.
    const QImage& Picture() const;

    // The components.
    ClientArea* Client = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QAction *N1 = nullptr, *N2 = nullptr, *N3 = nullptr, *N4 = nullptr, *N5 = nullptr,
            *N6 = nullptr;
    QMenu* N7 = nullptr;
    QAction *N8 = nullptr, *N9 = nullptr, *N10 = nullptr, *N11 = nullptr, *N12 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Labelpok = nullptr;
    Timer* Timer1 = nullptr;

    // The handlers. Each runs to completion; what it drew is shown by one repaint after it.
    void N1Click();                      // Start game
    void N2Click();                      // Pause
    void N3Click();                      // Continue life
    void N4Click();                      // Set points
    void N5Click();                      // Reset
    void N6Click();                      // Exit
    void N8Click();                      // red
    void N9Click();                      // blue
    void N10Click();                     // yellow
    void N11Click();                     // green
    void N12Click();                     // black
    void FormClick(QPoint pixel);        // a click on that pixel of the client area's picture
    void ClientCellChosen(int c, int r); // Space or Enter on the keyboard cursor's cell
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
    void RedrawBoard();
    void ToggleOnBoard(int c, int r);
    void ChooseColor(int index);
    void ShowError(const QString& text);

    MenuBarFit* menuBarFit_ = nullptr;
};
