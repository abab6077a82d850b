#include "Readings.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <ctime>

namespace {

constexpr double KiBPerMiB = 1024;
constexpr double NsPerS = 1e9;
constexpr double PerCent = 100;
constexpr std::size_t WholeSpreadRounds = 5; // up to this many, the spread is all of them

} // namespace

// The process's CPU clock: the threads that have ended count as well as those that run, where a
// sum over /proc's threads would lose an ended thread's time and could even fall.
double CpuNs(qint64 pid) {
    clockid_t clock{};
    timespec time{};
    if (clock_getcpuclockid(pid_t(pid), &clock) != 0 || clock_gettime(clock, &time) != 0) {
        return 0;
    }
    return double(time.tv_sec) * NsPerS + double(time.tv_nsec);
}

double ResidentMiB(qint64 pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray resident = "VmRSS:"; // in KiB
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(resident)) {
            return line.mid(resident.size()).trimmed().split(' ').first().toDouble() / KiBPerMiB;
        }
    }
    return 0;
}

double CpuPercentOver(const std::vector<qint64>& pids, int ms) {
    double before = 0, after = 0;
    for (qint64 pid : pids) {
        before += CpuNs(pid);
    }
    QTest::qWait(ms);
    for (qint64 pid : pids) {
        after += CpuNs(pid);
    }
    return (after - before) / (ms * NsPerMs) * PerCent;
}

Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n <= WholeSpreadRounds) {
        return {values[n / 2], values.front(), values.back()};
    }
    return {values[n / 2], values[n / 4], values[n - 1 - n / 4]};
}

double MedianOf(const std::vector<double>& values) {
    return SpreadOf(values).median;
}

std::vector<double> Ratios(const std::vector<double>& over, const std::vector<double>& under) {
    std::vector<double> ratios;
    ratios.reserve(over.size());
    for (std::size_t k = 0; k < over.size(); ++k) {
        ratios.push_back(over[k] / under[k]);
    }
    return ratios;
}

QString Shown(const Spread& spread) {
    return QString::asprintf("%.2f [%.2f-%.2f]", spread.median, spread.low, spread.high);
}
