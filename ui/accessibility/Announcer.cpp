#include "Announcer.h"

#include "BoardAccessible.h"
#include "CellAccessible.h"
#include "ClientArea.h"
#include "Unit1.h"
#include "board.h"

#include <QAction>
#include <QLabel>
#include <QStringList>

Announcer::Announcer(TForm1& form) : QObject(&form), form_(form), area_(*form.Client) {
    QAccessible::installActivationObserver(this);
    connect(&area_, &ClientArea::CursorMoved, this, &Announcer::Moved);
    connect(&area_, &ClientArea::CellChosen, this, &Announcer::Chosen);
    connect(&area_, &ClientArea::Drawn, this, &Announcer::Drawn);
    connect(&area_, &ClientArea::FocusEntered, this, &Announcer::TellFocus);
    connect(&area_, &ClientArea::CountAsked, this, [this] {
        Tell(QAccessible::queryAccessibleInterface(form_.Labelpok)->text(QAccessible::Name));
    });
    connect(&area_, &ClientArea::RowAsked, this, [this] { Tell(RowWords(area_.Cursor().Row())); });
    connect(&area_, &ClientArea::LiveAsked, this, [this] { Tell(LiveWords()); });
    // After the window's own handlers, connected before: the words say the state they left.
    for (QAction* command :
         {form.N1, form.N2, form.N3, form.N8, form.N9, form.N10, form.N11, form.N12}) {
        connect(command, &QAction::triggered, this, [this, command] { Confirm(command); });
    }
    later_.setSingleShot(true);
    later_.setTimerType(
        Qt::PreciseTimer); // a coarse timer may fire early: never before the interval
    connect(&later_, &QTimer::timeout, this, &Announcer::TellChange);
}

Announcer::~Announcer() {
    QAccessible::removeActivationObserver(this);
}

QString Announcer::RowWords(int row) {
    QStringList live;
    for (int c = 0; c < BoardCols; ++c) {
        if (IsAlive(c, row)) {
            live << QString::number(c + 1);
        }
    }
    return QString("Строка %1: ").arg(row + 1) +
           (live.isEmpty() ? QStringLiteral("живых нет") : "живые " + live.join(", "));
}

QString Announcer::LiveWords() {
    int live = 0;
    for (int c = 0; c < BoardCols; ++c) {
        for (int r = 0; r < BoardRows; ++r) {
            live += IsAlive(c, r) ? 1 : 0;
        }
    }
    return live == 0 ? QStringLiteral("Живых клеток нет") : QString("Живых клеток: %1").arg(live);
}

Announcer::Told Announcer::Now() const {
    const BoardCursor& cursor = area_.Cursor();
    return {cursor.Column(), cursor.Row(), IsAlive(cursor.Column(), cursor.Row())};
}

bool Announcer::Telling() const {
    return area_.hasFocus() && Listened();
}

void Announcer::Moved() {
    later_.stop(); // the new cell is told whole
    ShowCursorsCell();
    if (Telling()) {
        TellCell();
    }
}

// Only the cursor's cell shows (CellAccessible): a screen reader, which keeps what it has seen
// of a cell, hears that the one it left has gone and that the new one shows.
void Announcer::ShowCursorsCell() {
    const std::pair now{area_.Cursor().Column(), area_.Cursor().Row()};
    if (!BoardReady || shown_ == now || !Listened()) {
        return;
    }
    BoardAccessible& board = Board();
    if (shown_) {
        QAccessibleEvent hidden(board.Cell(shown_->first, shown_->second), QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&hidden);
    }
    QAccessibleEvent shown(board.CursorsCell(), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    shown_ = now;
}

// Space, Enter or a click: the cursor's cell in its new state, at once.
void Announcer::Chosen() {
    if (BoardReady && told_ != Now() && Telling()) {
        later_.stop();
        const Told now = Now();
        Tell(CellAccessible::Name(now.column, now.row, now.alive));
        told_ = now;
    }
}

// A tick, or a command that drew: looked at once the handler that drew is done, so that a cell
// chosen by a key or a click is told whole, as chosen, and not as a change the game made.
void Announcer::Drawn() {
    ShowCursorsCell(); // once the board is first prepared
    // Once, however many generations run before the event loop does; not even that unheard.
    if (!looking_ && Listened()) {
        looking_ = true;
        QMetaObject::invokeMethod(this, &Announcer::Changed, Qt::QueuedConnection);
    }
}

// A change to the cursor's cell, told now if nothing was for a while, else once the interval is
// over.
void Announcer::Changed() {
    looking_ = false;
    if (!BoardReady || !told_ || told_ == Now() || !Telling() || later_.isActive()) {
        return;
    }
    const qint64 since = lastTold_.isValid() ? lastTold_.elapsed() : TickTellInterval;
    if (since >= TickTellInterval) {
        TellChange();
    } else {
        later_.start(int(TickTellInterval - since));
    }
}

// The cell's state alone: the player knows which cell the cursor is on.
void Announcer::TellChange() {
    if (BoardReady && told_ && told_ != Now() && Telling()) {
        told_ = Now();
        Tell(told_->alive ? QStringLiteral("живая") : QStringLiteral("мертвая"));
    }
}

// A screen reader hears of the board's focus from Qt after this, and then of its cell's: queued,
// the cell's comes second.
void Announcer::TellFocus() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (BoardReady && Telling()) {
                TellCell();
            }
            TellConfirmation();
        },
        Qt::QueuedConnection);
}

// A command from the menu runs before the board has the keyboard back: its words wait for the
// board's cell to be told, or are told at once where the board has kept the keyboard.
void Announcer::Confirm(QAction* command) {
    confirmation_ = Confirmation(command);
    confirmed_.start();
    if (area_.hasFocus()) {
        QMetaObject::invokeMethod(this, &Announcer::TellConfirmation, Qt::QueuedConnection);
    }
}

void Announcer::TellConfirmation() {
    constexpr int Fresh = 1000; // milliseconds: a command's words, not an old one's
    if (!confirmation_.isEmpty() && Telling() && confirmed_.elapsed() < Fresh) {
        Tell(confirmation_);
        confirmation_.clear();
    }
}

// The state a command left, in a few words; none where the timer could not start, for its error
// box says why.
QString Announcer::Confirmation(QAction* command) const {
    const bool running = form_.Timer1->Enabled();
    if (command == form_.N1 || command == form_.N3) {
        if (!running) {
            return {};
        }
        if (!BoardReady) {
            return QStringLiteral("Поле не задано");
        }
        if (!GameStarted) {
            return QStringLiteral("Игра не начата");
        }
        return command == form_.N1 ? QStringLiteral("Игра начата")
                                   : QStringLiteral("Игра продолжается");
    }
    if (command == form_.N2) {
        return QStringLiteral("Игра на паузе");
    }
    return "Цвет: " + command->text().trimmed().toLower();
}

// The board's interface, which the installed factory makes for the client area.
BoardAccessible& Announcer::Board() const {
    return *static_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(&area_));
}

void Announcer::TellCell() {
    Board().Unsay();
    told_ = Now();
    lastTold_.start();
    QAccessibleEvent event(Board().CursorsCell(), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void Announcer::Tell(const QString& words) {
    if (!Telling()) {
        return;
    }
    lastTold_.start();
    QAccessibleEvent event(&area_, QAccessible::Focus);
    event.setChild(Board().Say(words));
    QAccessible::updateAccessibility(&event);
}
