// Tells assistive technology what happens on the board, from the client area's signals: the
// focus going to the cursor's cell as the cursor moves, as its cell changes and as the board
// takes the keyboard, and the count shown on the count key. With nobody listening it sends
// nothing.
#pragma once

#include <QAccessible>
#include <QObject>

#include <optional>

class ClientArea;
class TForm1;

class Announcer : public QObject, public QAccessible::ActivationObserver {
  public:
    explicit Announcer(TForm1& form);
    ~Announcer() override;
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

    // Assistive technology has come or gone.
    void accessibilityActiveChanged(bool active) override { listened_ = active; }

  private:
    void Describe();
    void TellFocus();
    void TellCount();
    void TellCell(); // the focus going to the cursor's cell
    // Whether assistive technology listens: Qt's platform answers, or tells its observers, on a
    // platform with no bridge of its own too.
    bool Listened() const { return listened_ || QAccessible::isActive(); }

    TForm1& form_;
    ClientArea& area_;
    struct Described {
        int column, row;
        bool alive;
        friend bool operator==(const Described&, const Described&) = default;
    };
    std::optional<Described> described_; // what was last told, once the board is there
    bool listened_ = false;
};
