// Tells assistive technology what happens on the board, from the client area's signals and the
// window's commands: the focus going to the cursor's cell as the cursor moves and as the board
// takes the keyboard, and a few words (through the board's messages) for a chosen cell, the
// survey keys, the commands and a cell that the game changes under the cursor. Keys and
// commands are told at once; a running game's changes at most once a TickTellInterval, each
// the cell as it is then, so that a screen reader, which queues what it is told, never falls
// behind the board. With nobody listening it sends nothing.
#pragma once

#include <QAccessible>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <optional>
#include <utility>

class BoardAccessible;
class ClientArea;
class QAction;
class TForm1;

class Announcer : public QObject, public QAccessible::ActivationObserver {
  public:
    static constexpr int TickTellInterval = 3000; // milliseconds

    explicit Announcer(TForm1& form);
    ~Announcer() override;
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

    // Assistive technology has come or gone.
    void accessibilityActiveChanged(bool active) override { listened_ = active; }

    // What the survey keys say: "Строка 5: живые 4, 5, 6" for row 4 counted from 0, and
    // "Живых клеток: 3".
    static QString RowWords(int row);
    static QString LiveWords();

  private:
    void Moved();
    void Chosen();
    void Drawn();
    void Changed();
    void TellFocus();
    void TellChange(); // a change the game made to the cursor's cell, if not told yet
    void Confirm(QAction* command);
    void TellConfirmation();
    void TellCell(); // the focus going to the cursor's cell
    void ShowCursorsCell();
    void Tell(const QString& words);
    QString Confirmation(QAction* command) const;
    // Whether assistive technology listens: Qt's platform answers, or tells its observers, on a
    // platform with no bridge of its own too.
    bool Listened() const { return listened_ || QAccessible::isActive(); }
    bool Telling() const; // listened, with the keyboard on the board

    TForm1& form_;
    ClientArea& area_;
    struct Told {
        int column, row;
        bool alive;
        friend bool operator==(const Told&, const Told&) = default;
    };
    Told Now() const;
    BoardAccessible& Board() const;
    std::optional<Told> told_; // the cursor's cell as last told, once the board is there
    std::optional<std::pair<int, int>> shown_; // the one cell shown, the cursor's
    QElapsedTimer lastTold_;                   // since anything was last told
    QTimer later_;                             // a change held back until the interval is over
    QString confirmation_; // a command's words, until the board has the keyboard again
    QElapsedTimer confirmed_;
    bool looking_ = false; // a look at the cursor's cell is queued
    bool listened_ = false;
};
