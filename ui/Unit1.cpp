#include "Unit1.h"

#include "ClientArea.h"
#include "Desktop.h"
#include "MenuBarStyle.h"
#include "MenuItemAccessible.h"
#include "painter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <algorithm>

bool BoardReady = false;
bool GameStarted = false;
std::int32_t Generation = 0;

void InitializeUnit1() {
    BoardReady = false;
    GameStarted = false;
    ColorIndex = LastColor;
}

namespace {

const QString LabelFont = QStringLiteral("Times New Roman");
constexpr int LabelPixelSize = 20;
constexpr QPoint Label1Position{224, 520};
constexpr QPoint LabelpokPosition{320, 520};
// The window-text colour of the standard light scheme: fixed like the background behind it, so
// that the labels stay legible under a dark desktop theme.
constexpr QRgb LabelText = qRgb(0, 0, 0);

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName("Form1");
    setWindowTitle("Form1");
    Client = new ClientArea(ClientSize, QColor(SkyBlue), this);
    setCentralWidget(Client);
    connect(Client, &ClientArea::Clicked, this, &TForm1::FormClick);
    connect(Client, &ClientArea::CellChosen, this, &TForm1::ClientCellChosen);
    connect(Client, &ClientArea::CursorMoved, this, &TForm1::DescribeBoard);
    // Queued: decoded once the first picture has gone to the screen, not before.
    connect(Client, &ClientArea::FirstPainted, this, &TForm1::LoadIcon, Qt::QueuedConnection);
    CreateMenu();
    CreateLabels();
    // A single fixed frame: the window keeps the size of the menu bar and the client area. Made
    // larger from outside all the same, or maximised, the client area takes the rest and shows
    // background.
    Desktop::KeepOwnSize(this);

    Timer1 = new Timer(this);
    connect(Timer1, &Timer::OnTimer, this, &TForm1::Timer1Timer);
    connect(Timer1, &Timer::Failed, this, &TForm1::ShowError);
}

const QImage& TForm1::Picture() const {
    return Client->Picture();
}

void TForm1::CreateMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName("MainMenu1");
    MainMenu1->setNativeMenuBar(false); // the commands belong in this window's own bar
    QAccessible::installFactory(MenuItemAccessible::Create);
    StyleMenuBar();
    // F10 reaches the bar as a tap of Alt does.
    connect(new QShortcut(Qt::Key_F10, this), &QShortcut::activated, this, &TForm1::EnterMenuBar);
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
    FitMenuBar();
}

// The captions' spaces make the items wide. So that all seven stand in the bar, none behind the
// overflow button, the items' padding narrows first; only when even no padding is too narrow
// does the bar's font shrink, a pixel at a time, each size with as much padding as fits. The
// drop-down keeps the desktop's font whatever the bar does.
void TForm1::FitMenuBar() {
    constexpr int SmallestPixelSize = 6;
    constexpr int PaddingStep = 10; // per cent
    // A new font has the bar measure its items at once, at the padding it has: only a new
    // padding needs them measured again.
    const auto width = [this](int padding) {
        if (padding != menuStyle_->Padding()) {
            menuStyle_->SetPadding(padding);
            QEvent change(QEvent::StyleChange);
            QCoreApplication::sendEvent(MainMenu1, &change);
        }
        return MainMenu1->sizeHint().width();
    };
    const int limit = Client->sizeHint().width();
    N7->setFont(QApplication::font(N7));
    QFont font = QApplication::font(MainMenu1);
    const int largest = qRound(QFontInfo(font).pixelSize() * Client->Zoom());
    for (int size = largest; size >= SmallestPixelSize; --size) {
        font.setPixelSize(size);
        MainMenu1->setFont(font);
        // At no padding already, the new font's measurement is the bare width: taken first.
        const bool bareFirst = menuStyle_->Padding() == 0;
        const int bare = bareFirst ? width(0) : -1;
        if (bare > limit) {
            continue;
        }
        const int full = width(100);
        if (full <= limit) {
            return;
        }
        const int narrowest = bareFirst ? bare : width(0);
        if (narrowest > limit) {
            continue;
        }
        // The bar widens with the padding nearly in proportion: start from where that puts the
        // limit, and step down while the bar is still too wide.
        int padding = (limit - narrowest) * 100 / (full - narrowest) / PaddingStep * PaddingStep;
        while (padding > 0 && width(padding) > limit) {
            padding -= PaddingStep;
        }
        width(padding); // stepped down past the last that was measured, or at it already
        return;
    }
}

// Keyboard mode, as a tap of Alt gives it: the bar takes the keys with its first item current.
// The bar knows the tap by its events alone, so F10 hands it those.
void TForm1::EnterMenuBar() {
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    for (QKeyEvent* event : {&override, &press, &release}) {
        QCoreApplication::sendEvent(this, event);
    }
}

// The bar draws as the application's style does, with keyboard access and narrowable padding.
void TForm1::StyleMenuBar() {
    MenuBarStyle* const previous = menuStyle_;
    menuStyle_ = new MenuBarStyle;
    menuStyle_->setParent(MainMenu1);
    MainMenu1->setStyle(menuStyle_);
    delete previous;
}

// The desktop's font or style changed: the bar takes the new style and measures its items again.
void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (N7 == nullptr) {
        return; // still being made
    }
    if (event->type() == QEvent::StyleChange) {
        StyleMenuBar();
    }
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        FitMenuBar();
    }
}

QAction* TForm1::AddCommand(QWidget* menu, const QString& caption, void (TForm1::*handler)()) {
    auto* action = new QAction(caption, this);
    menu->addAction(action);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void TForm1::CreateLabels() {
    Label1 = new QLabel("Поколение:", Client);
    Label1->setObjectName("Label1");
    Labelpok = new QLabel(Client);
    Labelpok->setObjectName("Labelpok");
    PlaceLabels();
    SetLabelpok(QString());
    for (QLabel* label : {Label1, Labelpok}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, LabelText);
        palette.setColor(QPalette::Window, SkyBlue);
        label->setPalette(palette);
    }
    // The count paints the sky blue behind its digits itself, as the picture there is: a new
    // count then repaints the label alone, not the client area under it as well.
    Labelpok->setAutoFillBackground(true);
}

// Their fonts and places, at the client area's zoom.
void TForm1::PlaceLabels() {
    const double zoom = Client->Zoom();
    const auto zoomed = [zoom](QPoint at) {
        return QPoint(qRound(at.x() * zoom), qRound(at.y() * zoom));
    };
    QFont font(LabelFont);
    font.setPixelSize(std::max(1, qRound(LabelPixelSize * zoom)));
    font.setItalic(true);
    Label1->setFont(font);
    Label1->move(zoomed(Label1Position));
    Label1->adjustSize();

    font.setItalic(false);
    Labelpok->setFont(font);
    // Right after the caption; further right only where a wider serif makes the caption longer.
    const int captionEnd = Label1->x() + Label1->fontMetrics().horizontalAdvance(Label1->text());
    Labelpok->move(std::max(zoomed(LabelpokPosition).x(), captionEnd), Label1->y());
    FitLabelpok();
}

// The frame's outer corner goes to OuterCorner once the window is first on the screen. Asked for
// as the frame's position, the window manager puts the frame's corner there, whatever the size
// of its frame; asked for before showing, X11 would put the client area's corner there instead.
void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (placedFrame_.isEmpty()) {
        QTimer::singleShot(0, this, &TForm1::Place);
        FollowScreen(windowHandle()->screen());
        connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen* screen) {
            FollowScreen(screen);
            Refit();
        });
    }
}

// The frame's size is known only once the window manager has framed the window, which is after
// the first placement: on a small screen the window is placed once more with it.
void TForm1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (!placedFrame_.isEmpty() && !replaced_ && frameGeometry().size() != placedFrame_) {
        replaced_ = true;
        Place();
    }
}

// Only the window manager needs the icon, and decoding it would hold up the first paint.
void TForm1::LoadIcon() {
    QIcon icon; // the sizes that the build put in the resources
    for (const QFileInfo& size : QDir(":/icons").entryInfoList()) {
        icon.addFile(size.filePath());
    }
    setWindowIcon(icon);
}

void TForm1::Place() {
    Fit();
    placedFrame_ = frameGeometry().size();
    const QScreen* screen = windowHandle()->screen();
    windowHandle()->setFramePosition(FrameCorner(screen->availableGeometry(), placedFrame_));
}

// The picture at the screen's own pixels, and the whole window zoomed down where its frame would
// not fit the screen's free area. Worked out again when the screen changes.
void TForm1::Fit() {
    const QScreen* screen = windowHandle()->screen();
    const QSize margins = frameGeometry().size() - size(); // none before the frame is there
    const double ratio = devicePixelRatioF();
    ApplyScale(ratio, 1);
    double zoom = ZoomToFit(screen->availableGeometry().size(), margins, sizeHint());
    // The bar's font shrinks in whole pixels: zoom down until the window really fits.
    for (int tries = 0; zoom < 1 && tries < 20; ++tries) {
        ApplyScale(ratio, zoom);
        const double fits = ZoomToFit(screen->availableGeometry().size(), margins, sizeHint());
        if (fits >= 1) {
            break;
        }
        zoom *= std::min(fits, 0.99);
    }
}

// A new scale starts the picture again: the board, if there is one, is drawn anew on it.
void TForm1::ApplyScale(double devicePixelRatio, double zoom) {
    if (devicePixelRatio == Client->DevicePixelRatio() && zoom == Client->Zoom()) {
        return;
    }
    Client->SetScale(devicePixelRatio, zoom);
    PlaceLabels();
    FitMenuBar();
    RedrawBoard();
    layout()->activate();
}

double TForm1::ZoomToFit(QSize available, QSize margins, QSize natural) {
    const double across = double(available.width() - margins.width()) / natural.width();
    const double down = double(available.height() - margins.height()) / natural.height();
    return std::clamp(std::min(across, down), 0.1, 1.0);
}

// The screen the window is on: a change of its size or scale, or a move to another screen, fits
// the window again.
void TForm1::FollowScreen(QScreen* screen) {
    for (QMetaObject::Connection& connection : screenChanges_) {
        disconnect(connection);
    }
    screenChanges_ = {connect(screen, &QScreen::geometryChanged, this, &TForm1::Refit),
                      connect(screen, &QScreen::availableGeometryChanged, this, &TForm1::Refit),
                      connect(screen, &QScreen::logicalDotsPerInchChanged, this, &TForm1::Refit),
                      connect(screen, &QScreen::physicalDotsPerInchChanged, this, &TForm1::Refit)};
}

// Fitted again, the frame is kept on the screen's free area, moved left and up only as far as
// it must.
void TForm1::Refit() {
    Fit();
    // Once the window system has the new size: a move sent with the resize goes astray.
    QTimer::singleShot(0, this, [this] {
        const QRect frame = frameGeometry();
        const QPoint corner =
            FrameCorner(windowHandle()->screen()->availableGeometry(), frame.size());
        if (corner.x() < frame.x() || corner.y() < frame.y()) {
            windowHandle()->setFramePosition(
                QPoint(std::min(corner.x(), frame.x()), std::min(corner.y(), frame.y())));
        }
    });
}

// OuterCorner where the whole frame fits the screen's free area from there; else moved left and
// up just enough, but never past the area's own corner. On a small screen the window would
// otherwise hang off it, and the last menu items could not be reached.
QPoint TForm1::FrameCorner(const QRect& available, QSize frame) {
    const auto place = [](int wanted, int first, int length, int size) {
        return std::max(first, std::min(wanted, first + length - size));
    };
    return {place(OuterCorner.x(), available.left(), available.width(), frame.width()),
            place(OuterCorner.y(), available.top(), available.height(), frame.height())};
}

// ---- Commands ----

void TForm1::N1Click() {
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

// The cell under the pointer, measured from the board's corner; the frame line and anything
// beyond the board are no cell.
void TForm1::FormClick(QPoint position) {
    if (!BoardReady) {
        return;
    }
    int c = 0, r = 0;
    if (Client->Geometry().CellAt(position.x(), position.y(), c, r)) {
        ToggleOnBoard(c, r);
    }
}

// The keyboard's cursor chooses a cell under the rules of a click on it.
void TForm1::ClientCellChosen(int c, int r) {
    if (!BoardReady) {
        return;
    }
    ToggleOnBoard(c, r);
}

void TForm1::Timer1Timer() {
    if (!BoardReady || !GameStarted) {
        return;
    }
    const ClientArea::Drawing drawing(*Client);
    const BoardCursor& cursor = Client->Cursor();
    const bool cursorCellLived = IsAlive(cursor.Column(), cursor.Row());
    StepBoard(QueueCell);
    DrawQueuedCells();
    // Wraps at the 32-bit limit, as the counter always has, without signed overflow.
    Generation = static_cast<std::int32_t>(static_cast<std::uint32_t>(Generation) + 1U);
    SetLabelpok(QString::number(Generation));
    if (IsAlive(cursor.Column(), cursor.Row()) != cursorCellLived) {
        DescribeBoard(); // only then does the description change
    }
    Timer1->SetInterval(RunningInterval);
}

// ---- Helpers ----

void TForm1::PrepareBoard() {
    const ClientArea::Drawing drawing(*Client);
    DrawBoardFrame();
    ClearBoard();
    BoardReady = true;
    Client->EnableCursor();
    DescribeBoard();
    Timer1->SetEnabled(false);
    SetLabelpok(QString());
}

void TForm1::ToggleOnBoard(int c, int r) {
    const ClientArea::Drawing drawing(*Client);
    if (ToggleCell(c, r) == Live) {
        DrawLiveCell(c, r);
    } else {
        DrawDeadCell(c, r);
    }
    DescribeBoard();
}

// For assistive technology: the cell under the keyboard's cursor, counted from 1.
void TForm1::DescribeBoard() {
    const BoardCursor& cursor = Client->Cursor();
    const QString description =
        QString("Столбец %1, строка %2: %3")
            .arg(cursor.Column() + 1)
            .arg(cursor.Row() + 1)
            .arg(IsAlive(cursor.Column(), cursor.Row()) ? "живая" : "мертвая");
    if (Client->accessibleDescription() != description) {
        Client->setAccessibleDescription(description);
    }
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

// Sized to its text. The serif's digits are all as wide as one another, so the size changes only
// with the number of characters: measuring the text lays it out anew, which costs more than a
// tick's drawing, so it happens only then.
void TForm1::SetLabelpok(const QString& caption) {
    const bool sameLength = caption.size() == Labelpok->text().size();
    Labelpok->setText(caption);
    // Read out as what it counts, not as a bare number.
    Labelpok->setAccessibleName(caption.isEmpty() ? Label1->text()
                                                  : Label1->text() + ' ' + caption);
    if (!sameLength) {
        FitLabelpok();
    }
}

// An empty count takes no room and is not measured: its font is not even looked up before a
// count first shows, which keeps that work out of the start.
void TForm1::FitLabelpok() {
    Labelpok->resize(Labelpok->text().isEmpty() ? QSize() : Labelpok->sizeHint());
}

void TForm1::ShowError(const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Critical, QApplication::applicationName(), text + '.',
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
