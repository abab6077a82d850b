// Whole-program figures under Xvfb with openbox, for the game against two floors: the least
// window with a menu bar, for memory, and the least program that does the game's per-tick job,
// for CPU and start-up. Start-up to a visible window and resident memory once shown are medians
// of launches that alternate between the three programs, each timed from the launch to the first
// picture that the program shows in its window; CPU, the program's and the X server's
// together, is the median of rounds that alternate between the game with a glider running at
// two generations a second and the least program at its own two ticks a second. The game's
// memory on weston is set against its own on X11.
#include "GameOnScreen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr int Launches = 21; // of each program
constexpr int Rounds = 5;    // of CPU measurements of each
constexpr int MeasureMs = 10000;
constexpr int WaylandLaunches = 7;
constexpr int WaylandSettleMs = 2000; // from the launch to a window shown, with room to spare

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

// Per cent of one core that each process used over ms milliseconds.
std::vector<double> CpuPercentOver(const std::vector<qint64>& pids, int ms) {
    std::vector<double> percent(pids.size());
    for (std::size_t k = 0; k < pids.size(); ++k) {
        percent[k] = CpuNs(pids[k]);
    }
    QTest::qWait(ms);
    for (std::size_t k = 0; k < pids.size(); ++k) {
        percent[k] = (CpuNs(pids[k]) - percent[k]) / (ms * 1e6) * 100;
    }
    return percent;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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
    // middle pixel no longer the black of the bare screen. Gives false if neither came.
    bool WaitForFirstPicture(int ms) {
        QElapsedTimer waited;
        waited.start();
        xcb_window_t frame = XCB_NONE;
        while (frame == XCB_NONE && waited.elapsed() < ms) {
            pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&readable, 1, 10);
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && !map->override_redirect) {
                    frame = map->window;
                }
                std::free(event);
            }
        }
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, frame), nullptr);
        if (geometry == nullptr) {
            return false;
        }
        const std::int16_t x = std::int16_t(geometry->x + geometry->width / 2);
        const std::int16_t y = std::int16_t(geometry->y + geometry->height / 2);
        std::free(geometry);
        while (waited.elapsed() < ms) {
            xcb_get_image_reply_t* pixel = xcb_get_image_reply(
                connection_,
                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, x, y, 1, 1, ~0U),
                nullptr);
            std::uint32_t colour = 0;
            if (pixel != nullptr && xcb_get_image_data_length(pixel) >= 4) {
                std::copy_n(xcb_get_image_data(pixel), 4, reinterpret_cast<std::uint8_t*>(&colour));
            }
            std::free(pixel);
            if ((colour & 0xffffffU) != 0) {
                return true;
            }
            usleep(200);
        }
        return false;
    }

  private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
};

struct Launch {
    double startMs, residentMiB;
};

// Starts the program, waits for its first picture, reads its memory once it has settled, and
// ends it.
Launch LaunchOnce(ScreenWatch& screen, const QString& program) {
    QProcess process;
    screen.Forget();
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    screen.WaitForFirstPicture(5000);
    const double startMs = double(clock.nsecsElapsed()) / 1e6;
    QTest::qWait(500);
    const double resident = ResidentMiB(process.processId());
    process.kill();
    process.waitForFinished();
    return {startMs, resident};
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
    const x11::Session session;
    if (!session.Started()) {
        std::fputs("Xvfb or openbox could not start\n", stderr);
        return 1;
    }
    InitializeUnit1();
    QApplication application(argc, argv);
    const QString here = QCoreApplication::applicationDirPath();
    const QString game = QStringLiteral(LIFE_BINARY);

    std::vector<double> windowStart, programStart, gameStart, windowMemory, gameMemory;
    ScreenWatch screenWatch;
    for (int i = 0; i < Launches; ++i) {
        const Launch window = LaunchOnce(screenWatch, here + "/least_window");
        const Launch program = LaunchOnce(screenWatch, here + "/least_program");
        const Launch ours = LaunchOnce(screenWatch, game);
        windowStart.push_back(window.startMs);
        windowMemory.push_back(window.residentMiB);
        programStart.push_back(program.startMs);
        gameStart.push_back(ours.startMs);
        gameMemory.push_back(ours.residentMiB);
    }

    const std::vector<double> waylandMemory = WaylandMemory(game);

    QProcess life;
    life.start(game, {});
    x11::WaitFor([] { return !x11::FindWindow("Form1").isEmpty(); });
    QTest::qWait(1000);
    const qint64 server = session.ServerPid();
    const std::vector<double> idle = CpuPercentOver({life.processId(), server}, MeasureMs);
    // A glider on an otherwise empty board, paused while the least program has its rounds.
    GameOnScreen screen;
    screen.Locate(x11::FindWindow("Form1"));
    screen.ClickMenu(screen.Twin().N4);
    for (auto [c, r] : {std::pair{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}) {
        QTest::qWait(2 * QApplication::doubleClickInterval()); // clicks, not double clicks
        screen.ClickCell(c, r);
    }
    screen.ClickMenu(screen.Twin().N1);
    std::vector<double> gameCpu, gameServer, programCpu, programServer;
    for (int round = 0; round < Rounds; ++round) {
        QTest::qWait(1500);
        const std::vector<double> ours = CpuPercentOver({life.processId(), server}, MeasureMs);
        gameCpu.push_back(ours[0] + ours[1]);
        gameServer.push_back(ours[1]);
        screen.ClickMenu(screen.Twin().N2);

        QProcess least;
        least.start(here + "/least_program", {});
        x11::WaitFor([] { return !x11::FindWindow("Least program").isEmpty(); });
        QTest::qWait(1500);
        const std::vector<double> floor = CpuPercentOver({least.processId(), server}, MeasureMs);
        programCpu.push_back(floor[0] + floor[1]);
        programServer.push_back(floor[1]);
        least.kill();
        least.waitForFinished();
        screen.ClickMenu(screen.Twin().N3);
    }
    screen.ClickMenu(screen.Twin().N6);
    life.waitForFinished();

    std::printf("%-40s %9s %9s %9s %7s %7s\n", "", "window", "program", "game", "ratio", "target");
    std::printf("%-40s %9.1f %9.1f %9.1f %7.2f %7s\n", "start-up to first picture, median ms",
                Median(windowStart), Median(programStart), Median(gameStart),
                Median(gameStart) / Median(programStart), "1.05");
    std::printf("%-40s %9.1f %9s %9.1f %7.2f %7s\n", "resident memory, median MiB",
                Median(windowMemory), "", Median(gameMemory),
                Median(gameMemory) / Median(windowMemory), "1.10");
    if (!waylandMemory.empty()) {
        std::printf("%-40s %9s %9s %9.1f %7.2f %7s\n", "  on weston, against on X11", "", "",
                    Median(waylandMemory), Median(waylandMemory) / Median(gameMemory), "1.10");
    }
    std::printf("%-40s %9s %9s %9.3f %7s %7s\n", "CPU idle, game, % of a core", "", "", idle[0], "",
                "0.05");
    std::printf("%-40s %9s %9s %9.3f %7s %7s\n", "CPU idle, X server", "", "", idle[1], "", "");
    std::printf("%-40s %9s %9.3f %9.3f %7.2f %7s\n", "CPU ticking, with the X server, median", "",
                Median(programCpu), Median(gameCpu), Median(gameCpu) / Median(programCpu), "0.85");
    std::printf("%-40s %9s %9.3f %9.3f %7s %7s\n", "  of it the X server's", "",
                Median(programServer), Median(gameServer), "", "");
    return 0;
}
