// The game window: its components under the names the game knows them by, the handlers of the
// menu commands, of a click on the board and of the timer's tick, and the game's state.
#pragma once

#include "BoardCanvas.h"
#include "Timer.h"

#include <QImage>
#include <QMainWindow>

#include <cstdint>

class ClientArea;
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
    ~TForm1() override;

    // What was drawn, as the client area shows it.
    const QImage& Picture() const { return picture_; }

    // The components.
    ClientArea* Client;
    QMenuBar* MainMenu1;
    QAction *N1, *N2, *N3, *N4, *N5, *N6;
    QMenu* N7;
    QAction *N8, *N9, *N10, *N11, *N12;
    QLabel* Label1;
    QLabel* Labelpok;
    Timer* Timer1;

    // The handlers. Each runs to completion; what it drew is shown by one repaint after it.
    void N1Click();                  // Start game
    void N2Click();                  // Pause
    void N3Click();                  // Continue life
    void N4Click();                  // Set points
    void N5Click();                  // Reset
    void N6Click();                  // Exit
    void N8Click();                  // red
    void N9Click();                  // blue
    void N10Click();                 // yellow
    void N11Click();                 // green
    void N12Click();                 // black
    void FormClick(QPoint position); // a click at position in the client area
    void Timer1Timer();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void CreateMenu();
    void FitMenuBar();
    void CreateLabels();
    QAction* AddCommand(QWidget* menu, const QString& caption, void (TForm1::*handler)());

    void PrepareBoard();
    void ChooseColor(int index);
    void SetLabelpok(const QString& caption);
    void ShowDrawing();
    void ShowError(const QString& text);

    QImage picture_;
    BoardCanvas canvas_;
    bool placed_ = false;
};
