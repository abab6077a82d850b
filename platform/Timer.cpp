#include "Timer.h"

Timer::Timer(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer); // the coarse kind lets periods drift by 5 %
    connect(&timer_, &QTimer::timeout, this, &Timer::OnTimer);
    Restart();
}

bool Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return true;
    }
    enabled_ = enabled;
    return Restart();
}

bool Timer::SetInterval(int milliseconds) {
    if (milliseconds == interval_) {
        return true;
    }
    interval_ = milliseconds;
    return Restart();
}

void Timer::Hold(bool held) {
    held_ = held;
    timer_.stop();
    if (!held_ && ticking_) {
        timer_.start(interval_);
    }
}

bool Timer::Restart() {
    timer_.stop();
    ticking_ = false;
    if (!enabled_ || interval_ <= 0) {
        return true;
    }
    if (!noTimersLeft_ && !held_) {
        timer_.start(interval_);
    }
    if (noTimersLeft_ || (!held_ && !timer_.isActive())) {
        emit Failed(NoTimersText);
        return false;
    }
    ticking_ = true;
    return true;
}
