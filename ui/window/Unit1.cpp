/*
 * Turns menu commands, cell clicks and timer ticks into changes of the board, its colour and the
 * generation count. A tick steps the board only once two flags hold: BoardReady, set by preparing
 * a board, and GameStarted, set by a start after that. Code that draws first opens a
 * ClientArea::Drawing, which binds the painter to the client area's board and paints what changed
 * when it goes out of scope. A change of scale refits the client area, labels and menu bar, then
 * draws the board again from its cells.
 */
#include "Unit1.h"

#include "ClientArea.h"
#include "CountLabel.h"
#include "KeepOwnSize.h"
#include "LabelLayout.h"
#include "MenuBarFit.h"
#include "WindowIcon.h"
#include "WindowPlacement.h"
#include "painter.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>

bool BoardReady = false;
bool GameStarted = false;
std::int32_t Generation = 0;

void InitializeUnit1() {
    BoardReady = false;
    GameStarted = false;
    Generation = 0;
    ColorIndex = LastColor;
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName("Form1");
    setWindowTitle("Form1");
    // The area keeps a reference to BoardReady, not a copy, so its keys start to work as soon as
    // PrepareBoard sets the flag.
    Client = new ClientArea(ClientSize, QColor(SkyBlue), BoardReady, this);
    setCentralWidget(Client);
    connect(Client, &ClientArea::CellChosen, this, &TForm1::FormClick);
    CreateMenu();
    CreateLabels();

    Timer1 = new Timer(this);
    connect(Timer1, &Timer::OnTimer, this, &TForm1::Timer1Timer);
    connect(Timer1, &Timer::Failed, this, &TForm1::ShowError);

    // A single fixed frame: the window keeps the size of the menu bar and the client area. Made
    // larger from outside all the same, or maximised, the client area takes the rest and shows
    // background.
    KeepOwnSize(this, SkyBlue);
    // Made after the menu and the labels, because ApplyScale uses both.
    new WindowPlacement(this, OuterCorner, [this](double devicePixelRatio, double zoom) {
        ApplyScale(devicePixelRatio, zoom);
    });
    // Queued: decoded once the first picture has gone to the screen, not before.
    connect(
        Client, &ClientArea::FirstPainted, this, [this] { LoadWindowIcon(this); },
        Qt::QueuedConnection);
}

void TForm1::CreateMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName("MainMenu1");
    MainMenu1->setNativeMenuBar(false); // the commands belong in this window's own bar
    menuBarFit_ = new MenuBarFit(this);
    N1 = AddCommand(MainMenu1, "    Начать игру   ", &TForm1::N1Click);
    N2 = AddCommand(MainMenu1, "   Пауза    ", &TForm1::N2Click);
    N3 = AddCommand(MainMenu1, "   Продолжить жизнь   ", &TForm1::N3Click);
    N4 = AddCommand(MainMenu1, "    Задать точки    ", &TForm1::N4Click);
    N5 = AddCommand(MainMenu1, "   Сбросить  ", &TForm1::N5Click);
    N7 = MainMenu1->addMenu("   Изменить цвет   ");
    N7->setObjectName("N7");
    N8 = AddCommand(N7, "Красный", &TForm1::N8Click);
    N9 = AddCommand(N7, "Синий", &TForm1::N9Click);
    N10 = AddCommand(N7, "Желтый", &TForm1::N10Click);
    N11 = AddCommand(N7, "Зеленый", &TForm1::N11Click);
    N12 = AddCommand(N7, "Черный", &TForm1::N12Click);
    N6 = AddCommand(MainMenu1, "  Выход", &TForm1::N6Click);
    menuBarFit_->Fit(Client->sizeHint().width(), 1, 1);
}

// The window owns the action; the menu or bar only shows it.
QAction* TForm1::AddCommand(QWidget* menu, const QString& caption, void (TForm1::*handler)()) {
    auto* action = new QAction(caption, this);
    menu->addAction(action);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void TForm1::CreateLabels() {
    Label1 = new QLabel("Поколение:", Client);
    Label1->setObjectName("Label1");
    auto* count = new CountLabel(Client);
    Client->SetCount(count);
    // Set before ShowCount runs below, which reads this label's box.
    Labelpok = count;
    Labelpok->setObjectName("Labelpok");
    LabelLayout::Place(Label1, Labelpok, 1);
    ShowCount(QString());
    LabelLayout::Style(Label1, Labelpok, SkyBlue);
}

void TForm1::ApplyScale(double devicePixelRatio, double zoom) {
    // First, because it leaves the board all background; RedrawBoard at the end fills it again.
    Client->SetScale(devicePixelRatio, zoom);
    LabelLayout::Place(Label1, Labelpok, zoom);
    menuBarFit_->Fit(Client->sizeHint().width(), zoom, devicePixelRatio);
    RedrawBoard();
}

// ---- Commands ----

void TForm1::N1Click() {
    // Started before a board is ready, the timer runs but its ticks do nothing, and preparing the
    // board stops it, so the game needs another start.
    if (!Timer1->SetEnabled(true)) {
        return;
    }
    if (BoardReady) {
        GameStarted = true;
    }
}

void TForm1::N2Click() {
    Timer1->SetEnabled(false);
}

void TForm1::N3Click() {
    Timer1->SetEnabled(true);
}

void TForm1::N4Click() {
    PrepareBoard();
}

void TForm1::N5Click() {
    PrepareBoard();
    // Only a reset zeroes the count. After generation 12, setting points blanks the label but the
    // next tick shows 13; after a reset it shows 1.
    Generation = 0;
}

void TForm1::N6Click() {
    QApplication::quit();
}

void TForm1::N8Click() {
    ChooseColor(1);
}
void TForm1::N9Click() {
    ChooseColor(2);
}
void TForm1::N10Click() {
    ChooseColor(3);
}
void TForm1::N11Click() {
    ChooseColor(4);
}
void TForm1::N12Click() {
    ChooseColor(5);
}

// The cell under the pointer, measured from the board's corner (the frame line and anything
// beyond the board are no cell), or the keyboard cursor's.
void TForm1::FormClick(int c, int r) {
    if (!BoardReady) {
        return;
    }
    const ClientArea::Drawing drawing(*Client);
    DrawCell(c, r, ToggleCell(c, r));
}

void TForm1::Timer1Timer() {
    if (!BoardReady || !GameStarted) {
        return;
    }
    // Spans ShowCount too, so that the discs and the new count reach the screen together.
    const ClientArea::Drawing drawing(*Client);
    StepBoard(DrawCell);
    // Wraps at the 32-bit limit, as the counter always has, without signed overflow.
    Generation = static_cast<std::int32_t>(static_cast<std::uint32_t>(Generation) + 1U);
    ShowCount(QString::number(Generation));
    Timer1->SetInterval(RunningInterval);
}

// ---- Helpers ----

void TForm1::PrepareBoard() {
    // GameStarted stays as it was: after an earlier start, N3Click alone sets the new board going.
    const ClientArea::Drawing drawing(*Client);
    DrawBoardFrame();
    ClearBoard();
    BoardReady = true;
    Timer1->SetEnabled(false);
    ShowCount(QString());
}

void TForm1::ShowCount(const QString& text) {
    // Taken before the text changes: an emptied count shrinks to no size, and its old digits must
    // still be painted over.
    const QRect was = Labelpok->geometry();
    LabelLayout::ShowCount(Labelpok, text);
    Client->CountChanged(was);
}

void TForm1::RedrawBoard() {
    if (!BoardReady) {
        return;
    }
    const ClientArea::Drawing drawing(*Client);
    DrawBoardFrame();
    RecolorLiveCells();
}

void TForm1::ChooseColor(int index) {
    ColorIndex = index;
    const ClientArea::Drawing drawing(*Client);
    RecolorLiveCells();
}

void TForm1::ShowError(const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Critical, QApplication::applicationName(), text + '.',
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Returns at once, unlike exec(), so the caller is not held up; the box deletes itself when
    // closed.
    box->open();
}
