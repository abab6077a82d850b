// What the figures read of a running program, from /proc: its threads' CPU time and its resident
// memory; and how they sum up the readings of several rounds.
#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

constexpr double NsPerMs = 1e6;

// Nanoseconds that all the threads of a process, ended ones too, have run on a CPU.
double CpuNs(qint64 pid);
double ResidentMiB(qint64 pid);
// Per cent of one core that the processes used together over ms milliseconds, events running.
double CpuPercentOver(const std::vector<qint64>& pids, int ms);

// A figure over rounds: the median, and the spread, all of it for a few rounds and the middle
// half for more.
struct Spread {
    double median, low, high;
};

Spread SpreadOf(std::vector<double> values);
double MedianOf(const std::vector<double>& values);
// Each round's ratio of one figure to another.
std::vector<double> Ratios(const std::vector<double>& over, const std::vector<double>& under);
// "median [low-high]".
QString Shown(const Spread& spread);
