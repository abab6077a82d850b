// A timer with the rules the game relies on: setting Enabled or Interval to the value it already
// has changes nothing and keeps the running period; changing either starts the period anew; a
// disabled timer does not tick. It starts enabled at DefaultInterval.
#pragma once

#include <QObject>

class QTimer;

class Timer : public QObject {
    Q_OBJECT

  public:
    static constexpr int DefaultInterval = 1000; // milliseconds
    static constexpr const char* NoTimersText = "Not enough timers available";

    explicit Timer(QObject* parent = nullptr);

    bool Enabled() const { return enabled_; }
    int Interval() const { return interval_; }
    // Both return false when the timer had to start and could not. It then counts as enabled
    // but does not tick until it is disabled and enabled again.
    bool SetEnabled(bool enabled);
    bool SetInterval(int milliseconds);

    // Whether ticks come: enabled, and the last start worked.
    bool Ticking() const { return ticking_; }

    // For tests: later starts fail as with no timers left, which Qt 6's never report otherwise.
    void SimulateNoTimersLeft(bool none) { noTimersLeft_ = none; }

  signals:
    void OnTimer();
    // A start failed; text says why, for the user.
    void Failed(const QString& text);

  private:
    bool Restart();

    QTimer* const timer_; // the system timer underneath, a child
    bool enabled_ = true;
    int interval_ = DefaultInterval;
    bool ticking_ = false;
    bool noTimersLeft_ = false;
};
