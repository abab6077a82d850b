/*
 * Wraps a QTimer: a changed setting goes through Restart, which stops the period and begins
 * another only if ticks are wanted.
 */
#include "Timer.h"

#include <QTimer>

Timer::Timer(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setTimerType(Qt::PreciseTimer); // the coarse kind lets periods drift by 5 %
    connect(timer_, &QTimer::timeout, this, &Timer::OnTimer);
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

bool Timer::Restart() {
    timer_->stop();
    ticking_ = false;
    // Not a failure: an interval of 0, which QTimer itself would fire continuously, means no ticks
    // here.
    if (!enabled_ || interval_ <= 0) {
        return true;
    }
    if (!noTimersLeft_) {
        timer_->start(interval_);
    }
    if (noTimersLeft_ || !timer_->isActive()) {
        // ticking_ is already false, so a directly connected slot sees Ticking() as false.
        emit Failed(NoTimersText);
        return false;
    }
    ticking_ = true;
    return true;
}
