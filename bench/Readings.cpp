#include "Readings.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>

namespace {

constexpr double KiBPerMiB = 1024;
constexpr double PerCent = 100;
constexpr std::size_t WholeSpreadRounds = 5; // up to this many, the spread is all of them

} // namespace

double CpuNs(qint64 pid) {
    double total = 0;
    const QDir tasks(QString("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + "/schedstat"));
        if (stat.open(QIODevice::ReadOnly)) {
            total += stat.readAll().split(' ').first().toDouble();
        }
    }
    return total;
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
