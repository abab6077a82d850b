/*
 * Controls processes by signals and CPU affinity, and builds the environments they are launched
 * in. A FontSet writes a fontconfig file into its temporary folder and hands out an environment
 * that points to it, so the FontSet must outlive the programs launched with it. A Weston keeps a
 * compositor running in a private runtime folder, and its clients get that folder and the socket's
 * name through their environment.
 */
#include "Programs.h"

#include "Weston.h"
#include "X11Session.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <utility>

namespace {

constexpr int FontListMs = 60000; // for fc-list, which may have a large cache to fill
constexpr int ChosenCores = 2;    // the few that the programs and the X server share
const QString WestonSocket = QStringLiteral("figures");

} // namespace

void Stop(const QProcess& program) {
    kill(pid_t(program.processId()), SIGSTOP);
}

void Go(const QProcess& program) {
    kill(pid_t(program.processId()), SIGCONT);
}

// SIGKILL ends a process even while SIGSTOP holds it, so no Go is needed first.
void End(QProcess& program) {
    program.kill();
    program.waitForFinished();
}

// Linux keeps affinity per thread, so each entry of the task folder is set in turn; a thread
// started later inherits the mask of the one that creates it.
void Pin(qint64 pid, const cpu_set_t& cpus) {
    const QDir tasks(QString("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        sched_setaffinity(pid_t(task.toInt()), sizeof cpus, &cpus);
    }
}

std::vector<Cores> CoreChoices() {
    cpu_set_t all;
    CPU_ZERO(&all);
    sched_getaffinity(0, sizeof all, &all);
    cpu_set_t few;
    CPU_ZERO(&few);
    // Takes the lowest CPUs this process may use: with 3, 5 and 7 allowed, few holds 3 and 5. With
    // a single one allowed, few equals all.
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < ChosenCores; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &few);
            ++taken;
        }
    }
    return {{"two", few}, {"all", all}};
}

FontSet::FontSet(QString name, QString extraFonts)
    : name_(std::move(name)), extra_(std::move(extraFonts)) {}

// Counts fc-list's output lines, one to a font. It runs in the warm environment, so the cache it
// fills is the one warm launches use later.
QString FontSet::Label() {
    QProcess list;
    list.setProcessEnvironment(Environment(false));
    list.start("fc-list", {});
    list.waitForFinished(FontListMs);
    return QString("%1 (%2)").arg(name_).arg(list.readAllStandardOutput().count('\n'));
}

// Cold calls number their cache folders cold-1, cold-2 and so on, but all rewrite the same
// cold.conf. A cold environment must therefore be used before the next one is asked for, or its
// program reads the newer cache's path.
QProcessEnvironment FontSet::Environment(bool cold) {
    const QString cache =
        cold ? QString("%1/cold-%2").arg(folder_.path()).arg(++colds_) : folder_.path() + "/warm";
    const QString file = folder_.path() + (cold ? "/cold.conf" : "/warm.conf");
    QFile conf(file);
    conf.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QString text = "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>/usr/share/fonts</dir>\n"
                   "<dir>/usr/local/share/fonts</dir>\n";
    if (!extra_.isEmpty()) {
        text += "<dir>" + extra_ + "</dir>\n";
    }
    text += "<cachedir>" + cache +
            "</cachedir>\n"
            "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n";
    conf.write(text.toUtf8());
    conf.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("FONTCONFIG_FILE", file);
    return environment;
}

Weston::Weston() : environment_(QProcessEnvironment::systemEnvironment()) {
    environment_.insert("XDG_RUNTIME_DIR", runtime_.path());
    process_.setStandardErrorFile(QProcess::nullDevice());
    started_ = support::StartWeston(process_, runtime_.path(), WestonSocket,
                                    {"--backend=headless-backend.so"});
}

// The process is ended here, before the members go, so the runtime folder is removed only after
// weston has left it.
Weston::~Weston() {
    End(process_);
}

QProcessEnvironment Weston::ClientEnvironment() const {
    QProcessEnvironment environment = environment_;
    // Without DISPLAY the client cannot reach the X server; XDG_RUNTIME_DIR, kept from
    // environment_, is where it looks up the socket's name.
    environment.remove("DISPLAY");
    environment.insert("WAYLAND_DISPLAY", WestonSocket);
    environment.insert("QT_QPA_PLATFORM", "wayland");
    return environment;
}
