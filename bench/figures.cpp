// Whole-program figures under Xvfb with openbox, for the game against two floors: the least
// window with a menu bar, for memory, and the least program that does the game's per-tick job,
// for CPU and start-up.
//
// Start-up and memory: launches that alternate between the three programs, each timed from the
// launch to the first picture in its window, its memory read once the first board has been
// drawn; with the machine's fonts and with a larger set, on a warm and on a cold font cache.
// CPU, the program's and the X server's together: the game and the least program play the same
// board side by side, and take turns, the other one stopped, at scales 1 and 2, on two cores and
// on all. Every figure is a ratio of game to floor taken round by round, and printed with its
// spread over the rounds.
//
// The game's memory on weston is set against its own on X11.
//
// Run: life_figures [game], by default the game built beside it. LIFE_FIGURES_FONTS names a
// folder of further fonts for the larger set; bench/figures sets it.
#include "FigureBoards.h"
#include "GameOnScreen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr int Launches = 7;           // of each program, per font set and cache
constexpr int TickRounds = 3;         // of each program, per board, scale and cores
constexpr int TickRoundMs = 4000;     // measured, after the settling below
constexpr int SettleMs = 500;         // after a program goes on, before it is measured
constexpr int RandomSegmentMs = 5000; // the random board's generations, in turns of this
constexpr int IdleMs = 5000;
constexpr int SettledMs = 500; // from the first board to the memory reading
constexpr int WaylandLaunches = 7;
constexpr int WaylandSettleMs = 2000; // from the launch to a window shown, with room to spare
const QString ScreenSize = QStringLiteral("2880x2400x24"); // room for both windows at scale 2

// Nanoseconds that all the threads of a process have run on a CPU, from the scheduler's count.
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
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        }
    }
    return 0;
}

// Per cent of one core that the processes used together over ms milliseconds.
double CpuPercentOver(const std::vector<qint64>& pids, int ms) {
    double before = 0, after = 0;
    for (qint64 pid : pids) {
        before += CpuNs(pid);
    }
    QTest::qWait(ms);
    for (qint64 pid : pids) {
        after += CpuNs(pid);
    }
    return (after - before) / (ms * 1e6) * 100;
}

// A figure over rounds: the median, and the spread, all of it for up to five rounds and the
// middle half for more.
struct Spread {
    double median, low, high;
};

Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n <= 5) {
        return {values[n / 2], values.front(), values.back()};
    }
    return {values[n / 2], values[n / 4], values[n - 1 - n / 4]};
}

double MedianOf(const std::vector<double>& values) {
    return SpreadOf(values).median;
}

// Each round's ratio of one figure to another.
std::vector<double> Ratios(const std::vector<double>& over, const std::vector<double>& under) {
    std::vector<double> ratios;
    for (std::size_t k = 0; k < over.size(); ++k) {
        ratios.push_back(over[k] / under[k]);
    }
    return ratios;
}

QString Shown(const Spread& spread) {
    return QString::asprintf("%.2f [%.2f-%.2f]", spread.median, spread.low, spread.high);
}

// Every thread of the process, those to come too, runs on these CPUs only.
void Pin(qint64 pid, const cpu_set_t& cpus) {
    const QDir tasks(QString("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        sched_setaffinity(pid_t(task.toInt()), sizeof cpus, &cpus);
    }
}

// The screen as the X server has it: the next window to be framed, and when its first picture
// is there. Watched over the harness's own connection, so that no helper program is started and
// competes with the launch for the CPU.
class ScreenWatch {
  public:
    ScreenWatch() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~ScreenWatch() { xcb_disconnect(connection_); }
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    // What the screen reported of earlier windows is of no more interest.
    void Forget() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            std::free(event);
        }
    }

    // Waits up to ms for the next top-level window to map, then for the first picture in it: its
    // middle pixel, wherever the window manager or the program moves it, no longer the black of
    // the bare screen. Gives false if neither came.
    bool WaitForFirstPicture(int ms) {
        QElapsedTimer waited;
        waited.start();
        xcb_window_t frame = XCB_NONE;
        QRect place;
        while (waited.elapsed() < ms) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                const auto* moved = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                const int type = event->response_type & 0x7f;
                if (type == XCB_MAP_NOTIFY && frame == XCB_NONE && !map->override_redirect) {
                    frame = map->window;
                    place = Geometry(frame);
                } else if (type == XCB_CONFIGURE_NOTIFY && frame != XCB_NONE &&
                           moved->window == frame) {
                    place = QRect(moved->x, moved->y, moved->width, moved->height);
                }
                std::free(event);
            }
            if (frame == XCB_NONE || place.isEmpty()) {
                pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
                poll(&readable, 1, 10);
                continue;
            }
            if ((PixelAt(place.center()) & 0xffffffU) != 0) {
                return true;
            }
            usleep(200);
        }
        return false;
    }

  private:
    QRect Geometry(xcb_window_t window) {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        if (geometry == nullptr) {
            return {};
        }
        const QRect place(geometry->x, geometry->y, geometry->width, geometry->height);
        std::free(geometry);
        return place;
    }

    std::uint32_t PixelAt(QPoint at) {
        xcb_get_image_reply_t* pixel = xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(at.x()),
                          std::int16_t(at.y()), 1, 1, ~0U),
            nullptr);
        std::uint32_t colour = 0;
        if (pixel != nullptr && xcb_get_image_data_length(pixel) >= 4) {
            std::copy_n(xcb_get_image_data(pixel), 4, reinterpret_cast<std::uint8_t*>(&colour));
        }
        std::free(pixel);
        return colour;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
};

// Left clicks at each point of the screen in turn, from one helper run.
void ClickAll(const std::vector<QPoint>& points) {
    QStringList arguments;
    for (QPoint point : points) {
        arguments << "mousemove" << QString::number(point.x()) << QString::number(point.y())
                  << "click"
                  << "1";
    }
    QProcess xdotool;
    xdotool.start("xdotool", arguments);
    xdotool.waitForFinished(60000);
}

// The running game's window at a scale, where its menu items and cells stand on the screen.
class GameWindow {
  public:
    // Moves it to the screen's corner, where the least program beside it leaves it room.
    GameWindow(const GameOnScreen& layout, double scale) : layout_(layout), scale_(scale) {
        x11::WaitFor([] { return !x11::FindWindow("Form1").isEmpty(); });
        const QString window = x11::FindWindow("Form1");
        x11::Run("xdotool", {"windowmove", "--sync", window, "0", "0"});
        corner_ = x11::WindowCorner(window);
    }

    QPoint Item(QAction* item) const {
        return At(layout_.Twin().MainMenu1->actionGeometry(item).center());
    }
    void Click(QAction* item) const { ClickAll({Item(item)}); }
    // A fresh board with cells live, the game not yet started.
    void Prepare(FigureBoard board) const {
        std::vector<QPoint> clicks{Item(layout_.Twin().N4)};
        for (auto [c, r] : StartCells(board)) {
            clicks.push_back(At(QPoint(0, layout_.MenuHeight()) + CellCentre(c, r)));
        }
        ClickAll(clicks);
        QTest::qWait(300);
    }

  private:
    QPoint At(QPoint logical) const {
        return corner_ + QPoint(qRound(logical.x() * scale_), qRound(logical.y() * scale_));
    }

    const GameOnScreen& layout_;
    double scale_;
    QPoint corner_;
};

// A fontconfig set-up of the harness's own: the machine's font folders and rules, perhaps more
// fonts, and a cache folder that is kept (warm) or new for every launch (cold).
class FontSet {
  public:
    FontSet(QString name, QString extraFonts)
        : name_(std::move(name)), extra_(std::move(extraFonts)) {}

    QString Name() const { return name_; }

    // The environment for one launch; a cold one brings its own empty cache folder.
    QProcessEnvironment Environment(bool cold) {
        const QString cache = cold ? QString("%1/cold-%2").arg(folder_.path()).arg(++colds_)
                                   : folder_.path() + "/warm";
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

    int Count() {
        QProcess list;
        list.setProcessEnvironment(Environment(false));
        list.start("fc-list", {});
        list.waitForFinished(60000);
        return int(list.readAllStandardOutput().count('\n'));
    }

  private:
    QString name_, extra_;
    QTemporaryDir folder_;
    int colds_ = 0;
};

struct Launch {
    double startMs, residentMiB;
};

// Starts the program, waits for its first picture, has it draw its first board with a click,
// reads its memory once that has settled, and ends it.
Launch LaunchOnce(ScreenWatch& screen, const QString& program,
                  const QProcessEnvironment& environment, const std::function<void()>& firstBoard) {
    QProcess process;
    process.setProcessEnvironment(environment);
    screen.Forget();
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    screen.WaitForFirstPicture(10000);
    const double startMs = double(clock.nsecsElapsed()) / 1e6;
    firstBoard();
    QTest::qWait(SettledMs);
    const double resident = ResidentMiB(process.processId());
    process.kill();
    process.waitForFinished();
    return {startMs, resident};
}

struct Cores {
    const char* name;
    cpu_set_t cpus;
};

std::vector<Cores> CoreChoices() {
    cpu_set_t all;
    CPU_ZERO(&all);
    sched_getaffinity(0, sizeof all, &all);
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    }
    return {{"two", two}, {"all", all}};
}

const char* BoardName(FigureBoard board) {
    switch (board) {
    case FigureBoard::Glider:
        return "glider";
    case FigureBoard::Blinkers:
        return "blinkers";
    case FigureBoard::Random:
        return "random";
    }
    return "";
}

// The least program at a scale with a board, shown and then stopped before its first tick.
class Floor {
  public:
    Floor(const QString& program, FigureBoard board, const QProcessEnvironment& environment) {
        process_.setProcessEnvironment(environment);
        process_.start(program, {BoardName(board)});
        x11::WaitFor([] { return !x11::FindWindow("Least program").isEmpty(); }, 5);
        Stop();
        // Beside the game's window, so that no click meant for the game lands on it.
        x11::Run("xdotool", {"windowmove", x11::FindWindow("Least program"), "1450", "0"});
    }
    ~Floor() {
        Go();
        process_.kill();
        process_.waitForFinished();
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    qint64 Pid() const { return process_.processId(); }
    void Stop() const { kill(pid_t(Pid()), SIGSTOP); }
    void Go() const { kill(pid_t(Pid()), SIGCONT); }

  private:
    QProcess process_;
};

struct TickFigure {
    FigureBoard board;
    int scale;
    const char* cores;
    std::vector<double> game, floor; // per cent of a core, with the X server's, round by round
};

void PrintStartFigures(const QString& fonts, const char* cache, const std::vector<Launch>& window,
                       const std::vector<Launch>& program, const std::vector<Launch>& game) {
    std::vector<double> windowMs, programMs, gameMs, windowMiB, gameMiB;
    for (std::size_t k = 0; k < game.size(); ++k) {
        windowMs.push_back(window[k].startMs);
        programMs.push_back(program[k].startMs);
        gameMs.push_back(game[k].startMs);
        windowMiB.push_back(window[k].residentMiB);
        gameMiB.push_back(game[k].residentMiB);
    }
    std::printf("%-28s %-5s %8.1f %8.1f %8.1f  %-18s %8.1f %8.1f  %-18s\n", qPrintable(fonts),
                cache, MedianOf(windowMs), MedianOf(programMs), MedianOf(gameMs),
                qPrintable(Shown(SpreadOf(Ratios(gameMs, programMs)))), MedianOf(windowMiB),
                MedianOf(gameMiB), qPrintable(Shown(SpreadOf(Ratios(gameMiB, windowMiB)))));
}

// The game's resident memory once shown on weston without a screen, in a runtime folder of its
// own, for each of a few launches.
std::vector<double> WaylandMemory(const QString& game) {
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    QProcess weston;
    weston.setProcessEnvironment(environment);
    weston.setStandardOutputFile(QProcess::nullDevice());
    weston.setStandardErrorFile(QProcess::nullDevice());
    weston.start("weston", {"--backend=headless-backend.so", "--use-pixman", "--socket=figures",
                            "--idle-time=0"});
    std::vector<double> memory;
    if (!x11::WaitFor([&] { return QFile::exists(runtime.filePath("figures")); })) {
        return memory;
    }
    environment.remove("DISPLAY");
    environment.insert("WAYLAND_DISPLAY", "figures");
    environment.insert("QT_QPA_PLATFORM", "wayland");
    for (int i = 0; i < WaylandLaunches; ++i) {
        QProcess life;
        life.setProcessEnvironment(environment);
        life.start(game, {});
        QTest::qWait(WaylandSettleMs);
        memory.push_back(ResidentMiB(life.processId()));
        life.kill();
        life.waitForFinished();
    }
    weston.kill();
    weston.waitForFinished();
    return memory;
}

} // namespace

int main(int argc, char* argv[]) {
    const x11::Session session({"openbox"}, ScreenSize.toStdString());
    if (!session.Started()) {
        std::fputs("Xvfb or openbox could not start\n", stderr);
        return 1;
    }
    InitializeUnit1();
    QApplication application(argc, argv);
    const QString here = QCoreApplication::applicationDirPath();
    const QString game = argc > 1 ? QString(argv[1]) : QStringLiteral(LIFE_BINARY);
    const QString leastProgram = here + "/least_program";
    const GameOnScreen layout;
    const qint64 server = session.ServerPid();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    // Start-up and memory.
    std::vector<std::unique_ptr<FontSet>> fontSets;
    fontSets.push_back(std::make_unique<FontSet>("the machine's", QString()));
    if (const QString extra = qEnvironmentVariable("LIFE_FIGURES_FONTS"); !extra.isEmpty()) {
        fontSets.push_back(std::make_unique<FontSet>("with Debian's desktop fonts", extra));
    }
    std::printf("Start-up, launch to the first picture (ms), and resident memory after the first\n"
                "board (MiB); medians of %d launches each, ratios round by round: median\n"
                "[middle half]. Targets: start-up 1.05 x the least program, memory 1.10 x the\n"
                "least window.\n\n",
                Launches);
    std::printf("%-28s %-5s %8s %8s %8s  %-18s %8s %8s  %-18s\n", "fonts", "cache", "window",
                "program", "game", "start ratio", "window", "game", "memory ratio");
    ScreenWatch screenWatch;
    const auto windowBoard = [] {
        ClickAll({x11::WindowCorner(x11::FindWindow("Least")) + QPoint(20, 10)});
    };
    const auto gameBoard = [&layout] { GameWindow(layout, 1).Click(layout.Twin().N4); };
    const auto programBoard = [] {};
    for (const std::unique_ptr<FontSet>& set : fontSets) {
        FontSet& fonts = *set;
        const QString label = QString("%1 (%2)").arg(fonts.Name()).arg(fonts.Count());
        for (const bool cold : {false, true}) {
            std::vector<Launch> window, program, ours;
            for (int i = -1; i < Launches; ++i) { // the first round only fills a warm cache
                const Launch w = LaunchOnce(screenWatch, here + "/least_window",
                                            fonts.Environment(cold), windowBoard);
                const Launch p =
                    LaunchOnce(screenWatch, leastProgram, fonts.Environment(cold), programBoard);
                const Launch g = LaunchOnce(screenWatch, game, fonts.Environment(cold), gameBoard);
                if (i >= 0) {
                    window.push_back(w);
                    program.push_back(p);
                    ours.push_back(g);
                }
            }
            PrintStartFigures(label, cold ? "cold" : "warm", window, program, ours);
        }
    }

    // Memory on Wayland: the game once shown on weston, against once shown on X11.
    std::vector<double> onX11;
    onX11.reserve(WaylandLaunches);
    for (int i = 0; i < WaylandLaunches; ++i) {
        onX11.push_back(LaunchOnce(screenWatch, game, QProcessEnvironment::systemEnvironment(), [] {
                        }).residentMiB);
    }
    if (const std::vector<double> onWeston = WaylandMemory(game); !onWeston.empty()) {
        std::printf("\nResident memory once shown (MiB), medians of %d launches: game on weston\n"
                    "%.1f, on X11 %.1f: %.2f x (target 1.10)\n",
                    WaylandLaunches, MedianOf(onWeston), MedianOf(onX11),
                    MedianOf(onWeston) / MedianOf(onX11));
    }

    // CPU: idle, then ticking on each board.
    std::vector<TickFigure> ticks;
    double idleGame = 0, idleServer = 0;
    for (const int scale : {1, 2}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_SCALE_FACTOR", QString::number(scale));
        QProcess life;
        life.setProcessEnvironment(environment);
        life.start(game, {});
        const GameWindow window(layout, scale);
        QTest::qWait(1000);
        if (scale == 1) {
            idleGame = CpuPercentOver({life.processId()}, IdleMs);
            idleServer = CpuPercentOver({server}, IdleMs);
        }
        const auto stopGame = [&life] { kill(pid_t(life.processId()), SIGSTOP); };
        const auto goGame = [&life] { kill(pid_t(life.processId()), SIGCONT); };
        for (const FigureBoard board :
             {FigureBoard::Glider, FigureBoard::Blinkers, FigureBoard::Random}) {
            std::optional<Floor> floor;
            for (const Cores& cores : CoreChoices()) {
                TickFigure figure{board, scale, cores.name, {}, {}};
                if (!floor || board == FigureBoard::Random) {
                    floor.reset();
                    floor.emplace(leastProgram, board, environment);
                    window.Prepare(board);
                    window.Click(layout.Twin().N1);
                }
                for (qint64 pid : {life.processId(), floor->Pid(), server}) {
                    Pin(pid, cores.cpus);
                }
                if (board == FigureBoard::Random) {
                    // Its first generations, in turns: the game's, then the floor's.
                    for (int turn = 0; turn * RandomSegmentMs < RandomGenerations * 500; ++turn) {
                        figure.game.push_back(
                            CpuPercentOver({life.processId(), server}, RandomSegmentMs));
                        stopGame();
                        floor->Go();
                        figure.floor.push_back(
                            CpuPercentOver({floor->Pid(), server}, RandomSegmentMs));
                        floor->Stop();
                        goGame();
                    }
                } else {
                    QTest::qWait(1500); // the first tick of a run comes later than the rest
                    for (int round = 0; round < TickRounds; ++round) {
                        figure.game.push_back(
                            CpuPercentOver({life.processId(), server}, TickRoundMs));
                        stopGame();
                        floor->Go();
                        QTest::qWait(SettleMs);
                        figure.floor.push_back(CpuPercentOver({floor->Pid(), server}, TickRoundMs));
                        floor->Stop();
                        goGame();
                        QTest::qWait(SettleMs);
                    }
                }
                ticks.push_back(figure);
            }
            window.Click(layout.Twin().N2);
        }
        life.kill();
        life.waitForFinished();
    }

    std::printf("\nCPU idle before a game, %% of a core: game %.3f, X server %.3f (target 0.05)\n",
                idleGame, idleServer);
    std::printf("\nCPU ticking, %% of a core with the X server's share, in turns of %d ms (the\n"
                "random board: its first %d generations, in turns of %d ms); game ÷ least\n"
                "program, round by round: median [all rounds]. Target: 1.00.\n\n",
                TickRoundMs, RandomGenerations, RandomSegmentMs);
    std::printf("%-9s %5s %5s %9s %9s  %-18s\n", "board", "scale", "cores", "program", "game",
                "ratio");
    for (const TickFigure& figure : ticks) {
        std::printf("%-9s %5d %5s %9.3f %9.3f  %-18s\n", BoardName(figure.board), figure.scale,
                    figure.cores, MedianOf(figure.floor), MedianOf(figure.game),
                    qPrintable(Shown(SpreadOf(Ratios(figure.game, figure.floor)))));
    }
    return 0;
}
