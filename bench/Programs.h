// The programs the figures run, and the conditions they run them in: held still and let go on,
// ended, pinned to a set of cores, on a font configuration of the figures' own, or on a weston of
// their own.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <sched.h>
#include <vector>

// A running program held where it is (SIGSTOP), and let go on (SIGCONT).
void Stop(const QProcess& program);
void Go(const QProcess& program);
// Ends it at once and waits for its end.
void End(QProcess& program);

// Every thread of the process, those to come too, runs on these CPUs only.
void Pin(qint64 pid, const cpu_set_t& cpus);

struct Cores {
    const char* name;
    cpu_set_t cpus;
};

// Two of this process's cores, then all of them.
std::vector<Cores> CoreChoices();

// A fontconfig set-up of the figures' own: the machine's font folders and rules, perhaps more
// fonts, and a cache folder that is kept (warm) or new for every launch (cold).
class FontSet {
  public:
    FontSet(QString name, QString extraFonts);

    // Its name and how many fonts it holds; filling the warm cache, the first time.
    QString Label();
    // The environment for one launch; a cold one brings its own empty cache folder.
    QProcessEnvironment Environment(bool cold);

  private:
    QString name_, extra_;
    QTemporaryDir folder_;
    int colds_ = 0;
};

// weston on its headless backend, in a runtime folder of its own, for as long as this lives.
class Weston {
  public:
    Weston();
    ~Weston();
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    // Whether it came up: its socket is there.
    bool Started() const { return started_; }
    // The environment of a Qt program shown on it.
    QProcessEnvironment ClientEnvironment() const;

  private:
    QTemporaryDir runtime_;
    QProcessEnvironment environment_;
    QProcess process_;
    bool started_ = false;
};
