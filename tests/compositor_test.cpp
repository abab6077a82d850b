// The real game's start where a Wayland compositor does not answer, or answers only where Qt would
// not look by itself, and its end when the compositor goes: each compositor is weston on its
// headless backend or a bare socket, in a runtime folder of the suite's own, beside an Xvfb of the
// suite's own for the cases where an X server answers.
#include "Weston.h"
#include "X11Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <vector>

using support::Stop;
using x11::WaitFor;

namespace {

// How a compositor stays silent: a socket of the suite's own where the kernel completes each
// connect and nothing reads what comes in (deaf), one that takes each connection and closes it
// at once (closing), one whose queue of connections is full, so that a connect fails at once
// (full queue); or weston, stopped.
enum class Silence { Deaf, Closing, FullQueue, Stopped };

// A socket that never answers, in one of the ways above. A closing one closes what it takes
// while the test's event loop runs.
class SilentSocket {
  public:
    SilentSocket(const QString& path, Silence silence)
        : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (fd_ < 0 || std::size_t(name.size()) >= sizeof address.sun_path) {
            return;
        }
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        const auto* where = reinterpret_cast<const sockaddr*>(&address);
        // No room at all: the kernel queues one connection beyond the backlog, and no more.
        const int backlog = silence == Silence::FullQueue ? 0 : Backlog;
        listening_ = bind(fd_, where, sizeof address) == 0 && listen(fd_, backlog) == 0;
        if (listening_ && silence == Silence::FullQueue) {
            listening_ = false;
            while (!listening_ && queued_.size() < Backlog) {
                const int queued = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
                if (queued < 0) {
                    return;
                }
                queued_.push_back(queued);
                listening_ = connect(queued, where, sizeof address) != 0 && errno == EAGAIN;
            }
        }
        if (silence == Silence::Closing) {
            closer_.emplace(fd_, QSocketNotifier::Read);
            QObject::connect(&*closer_, &QSocketNotifier::activated, [this] {
                const int taken = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (taken >= 0) {
                    close(taken);
                }
            });
        }
    }
    ~SilentSocket() {
        closer_.reset();
        for (const int queued : queued_) {
            close(queued);
        }
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;

    bool Listening() const { return listening_; }

  private:
    static constexpr std::size_t Backlog = 16;

    int fd_;
    bool listening_ = false;
    std::vector<int> queued_;               // the connections that fill a full queue
    std::optional<QSocketNotifier> closer_; // a closing socket's
};

// What the game printed on stderr, less the protocol lines that WAYLAND_DEBUG adds.
QStringList Said(QProcess& process) {
    QStringList said;
    for (const QString& line : QString::fromUtf8(process.readAllStandardError()).split('\n')) {
        if (!line.isEmpty() && !line.startsWith('[')) {
            said << line;
        }
    }
    return said;
}

} // namespace

class CompositorTest : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_;                  // the compositors' sockets, private to this run
    QString display_;                        // the suite's X server
    int sockets_ = 0;                        // a fresh socket name for each case
    std::optional<x11::Session> server_;     // an X server of a case's own
    static constexpr qint64 Deadline = 2500; // ms, for a display to answer

    // The game's environment: no display but those a case gives it, nothing named, no session.
    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                     "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
            environment.remove(variable);
        }
        environment.insert("XDG_RUNTIME_DIR", runtime_.path());
        support::WithoutLeakCheck(environment);
        return environment;
    }

    // Weston without a screen, listening on socket in the runtime folder.
    bool StartWeston(QProcess& weston, const QString& socket) {
        weston.setStandardErrorFile(QProcess::nullDevice());
        return support::StartWeston(weston, runtime_.path(), socket,
                                    {"--backend=headless-backend.so"});
    }
    static void Start(QProcess& life, const QProcessEnvironment& environment,
                      const QString& program = QStringLiteral(LIFE_BINARY)) {
        life.setProcessEnvironment(environment);
        life.setStandardOutputFile(QProcess::nullDevice());
        life.start(program, {});
    }

  private slots:
    void initTestCase() {
        QVERIFY(runtime_.isValid());
        QFile::setPermissions(runtime_.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        display_ = qEnvironmentVariable("DISPLAY");
        QVERIFY(!display_.isEmpty());
    }

    // A compositor that takes the connection and never answers, one that closes it, one that
    // takes no more, or one that is stopped: within a few seconds one line naming its socket and
    // exit 1, with Wayland named or not, where no X server answers or Wayland alone was named.
    void silentCompositorEndsTheStart_data() {
        QTest::addColumn<Silence>("silence");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("withX");
        QTest::newRow("deaf socket, nothing named") << Silence::Deaf << "" << false;
        QTest::newRow("deaf socket, Wayland named") << Silence::Deaf << "wayland" << false;
        QTest::newRow("deaf socket, Wayland named, X there") << Silence::Deaf << "wayland" << true;
        QTest::newRow("closing socket, Wayland named") << Silence::Closing << "wayland" << false;
        QTest::newRow("full socket, Wayland named") << Silence::FullQueue << "wayland" << false;
        QTest::newRow("stopped weston, nothing named") << Silence::Stopped << "" << false;
        QTest::newRow("stopped weston, Wayland named, X there")
            << Silence::Stopped << "wayland" << true;
    }
    void silentCompositorEndsTheStart() {
        QFETCH(Silence, silence);
        QFETCH(QString, platform);
        QFETCH(bool, withX);
        const QString socket = QString("silent-%1").arg(++sockets_);
        QProcess weston;
        std::optional<SilentSocket> silent;
        if (silence == Silence::Stopped) {
            QVERIFY(StartWeston(weston, socket));
            QCOMPARE(kill(pid_t(weston.processId()), SIGSTOP), 0);
        } else {
            silent.emplace(runtime_.filePath(socket), silence);
            QVERIFY(silent->Listening());
        }
        QProcessEnvironment environment = Environment();
        environment.insert("WAYLAND_DISPLAY", socket);
        if (!platform.isEmpty()) {
            environment.insert("QT_QPA_PLATFORM", platform);
        }
        if (withX) {
            environment.insert("DISPLAY", display_);
        }
        QProcess life;
        QElapsedTimer clock;
        clock.start();
        Start(life, environment);
        // The event loop runs meanwhile, for a closing socket to close what it takes.
        const bool ended =
            QTest::qWaitFor([&] { return life.state() == QProcess::NotRunning; }, 15000);
        const qint64 took = clock.elapsed();
        Stop(life);
        Stop(weston);
        silent.reset();
        QFile::remove(runtime_.filePath(socket));
        QVERIFY(ended);
        QCOMPARE(life.exitStatus(), QProcess::NormalExit);
        QCOMPARE(life.exitCode(), 1);
        const QStringList said = Said(life);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].contains(runtime_.filePath(socket) + " did not answer"),
                 qPrintable(said[0]));
        // The deadline, with room for a slow start: well short of twice it.
        QVERIFY2(took < Deadline + 2000, qPrintable(QString("ended after %1 ms").arg(took)));
    }

    // An X server that is stopped takes connections and never answers them: after the deadline,
    // one line naming its display and exit 1, where X was named or no compositor is there;
    // where one is and no platform was named, the game starts on it without a word.
    void silentXServerEndsTheStart_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("weston"); // at the default socket
        QTest::newRow("nothing named") << "" << false;
        QTest::newRow("X named") << "xcb" << false;
        QTest::newRow("X named, weston there") << "xcb" << true;
        QTest::newRow("nothing named, weston there") << "" << true;
    }
    void silentXServerEndsTheStart() {
        QFETCH(QString, platform);
        QFETCH(bool, weston);
        QProcess compositor;
        if (weston) {
            QVERIFY(StartWeston(compositor, "wayland-0"));
        }
        const auto stopCompositor = qScopeGuard([&compositor, this] {
            Stop(compositor);
            QFile::remove(runtime_.filePath("wayland-0"));
        });
        std::optional<QByteArray> stopped;
        {
            // Its own X server, which sets DISPLAY for the process: the suite's comes back.
            const auto back = qScopeGuard([this] { qputenv("DISPLAY", display_.toUtf8()); });
            server_.emplace(std::vector<std::string>{});
            QVERIFY(server_->Started());
            stopped = qgetenv("DISPLAY");
        }
        QCOMPARE(kill(server_->ServerPid(), SIGSTOP), 0);
        const auto goOn = qScopeGuard([this] {
            kill(server_->ServerPid(), SIGCONT); // a stopped one would not hear its end
            server_.reset();
        });
        QProcessEnvironment environment = Environment();
        environment.insert("DISPLAY", QString::fromUtf8(*stopped));
        environment.insert("WAYLAND_DEBUG", "client");
        if (!platform.isEmpty()) {
            environment.insert("QT_QPA_PLATFORM", platform);
        }
        QProcess life;
        QElapsedTimer clock;
        clock.start();
        Start(life, environment);
        if (weston && platform.isEmpty()) {
            QByteArray protocol;
            const bool started = WaitFor([&] {
                protocol += life.readAllStandardError();
                return protocol.contains(".set_app_id(\"life\")") ||
                       life.state() == QProcess::NotRunning;
            });
            const bool running = life.state() == QProcess::Running;
            Stop(life);
            QVERIFY2(started && running, protocol.right(2000).constData());
            QVERIFY(!protocol.contains("life: "));
            return;
        }
        const bool ended = life.waitForFinished(15000);
        const qint64 took = clock.elapsed();
        Stop(life);
        QVERIFY(ended);
        QCOMPARE(life.exitCode(), 1);
        const QStringList said = Said(life);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].contains("the X server at DISPLAY=" + QString::fromUtf8(*stopped) +
                                  " did not answer within 2.5 s"),
                 qPrintable(said[0]));
        QVERIFY2(took < Deadline + 2000, qPrintable(QString("ended after %1 ms").arg(took)));
    }

    // Where no platform is named and the compositor does not answer, or is not there at all,
    // the game goes on under the X server, without a word from Qt about Wayland.
    void fallsBackToX_data() {
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("sessionType");
        QTest::addColumn<bool>("deaf");
        QTest::newRow("deaf socket") << "deaf"
                                     << "" << true;
        QTest::newRow("deaf default socket, Wayland's session") << ""
                                                                << "wayland" << true;
        QTest::newRow("no socket at all") << "life-nothing"
                                          << "" << false;
    }
    void fallsBackToX() {
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, sessionType);
        QFETCH(bool, deaf);
        const QString socket = waylandDisplay.isEmpty() ? "wayland-0" : waylandDisplay;
        QVERIFY(!QFile::exists(runtime_.filePath(socket)));
        std::optional<SilentSocket> compositor;
        if (deaf) {
            compositor.emplace(runtime_.filePath(socket), Silence::Deaf);
            QVERIFY(compositor->Listening());
        }
        QProcessEnvironment environment = Environment();
        environment.insert("DISPLAY", display_);
        if (!waylandDisplay.isEmpty()) {
            environment.insert("WAYLAND_DISPLAY", waylandDisplay);
        }
        if (!sessionType.isEmpty()) {
            environment.insert("XDG_SESSION_TYPE", sessionType);
        }
        QProcess life;
        Start(life, environment);
        QString window;
        const bool shown = WaitFor([&] {
            window = x11::FindWindow("Form1");
            return !window.isEmpty() || life.state() == QProcess::NotRunning;
        });
        const bool running = life.state() == QProcess::Running;
        Stop(life);
        compositor.reset();
        QFile::remove(runtime_.filePath(socket));
        const QStringList said = Said(life);
        QVERIFY2(shown && running,
                 qPrintable(QString("exit %1: %2").arg(life.exitCode()).arg(said.join(" | "))));
        QCOMPARE(said, QStringList());
    }

    // With WAYLAND_DISPLAY unset and no X server, where Qt would look only for X, the game
    // starts on the compositor at the default socket; a copy of the game under another name
    // still tells it the desktop file's name.
    void startsOnTheDefaultSocket() {
        QProcess weston;
        QVERIFY(StartWeston(weston, "wayland-0"));
        const QString copy = runtime_.filePath("another-name");
        QVERIFY(QFile::copy(QStringLiteral(LIFE_BINARY), copy));
        QProcessEnvironment environment = Environment();
        environment.insert("WAYLAND_DEBUG", "client");
        QProcess life;
        Start(life, environment, copy);
        QByteArray protocol;
        const bool named = WaitFor([&] {
            protocol += life.readAllStandardError();
            return protocol.contains(".set_app_id(\"life\")") ||
                   life.state() == QProcess::NotRunning;
        });
        QTest::qWait(500); // the first frames, and whatever Qt would say of them
        const bool running = life.state() == QProcess::Running;
        Stop(life);
        Stop(weston);
        QFile::remove(copy);
        QVERIFY2(named && running, protocol.right(2000).constData());
        QStringList said;
        for (const QByteArray& line : (protocol + life.readAllStandardError()).split('\n')) {
            if (!line.isEmpty() && !line.startsWith('[')) {
                said << QString::fromUtf8(line);
            }
        }
        QCOMPARE(said, QStringList());
    }

    // The compositor gone under the running game: exit 1 and Qt's line about it, once.
    void brokenConnectionIsToldOnce() {
        QProcess weston;
        QVERIFY(StartWeston(weston, "broken"));
        QProcessEnvironment environment = Environment();
        environment.insert("QT_QPA_PLATFORM", "wayland");
        environment.insert("WAYLAND_DISPLAY", "broken");
        environment.insert("WAYLAND_DEBUG", "client");
        QProcess life;
        Start(life, environment);
        QByteArray protocol;
        const bool shown = WaitFor([&] {
            protocol += life.readAllStandardError();
            return protocol.contains("wl_surface") && protocol.contains(".commit()");
        });
        Stop(weston);
        const bool ended = life.waitForFinished(10000);
        Stop(life);
        QVERIFY(shown && ended);
        QCOMPARE(life.exitCode(), 1);
        const QString said = QString::fromUtf8(protocol + life.readAllStandardError());
        QCOMPARE(said.count("The Wayland connection"), 1);
    }

    // Both of the plugin's threads telling of the broken connection at the same moment: the
    // line whole and once, then exit 1, every time. Left to Qt, about one round in fifty says
    // it twice, and the rounds are many.
    void brokenConnectionIsToldOnceByEitherThread() {
        for (int round = 0; round < 300; ++round) {
            QProcess breaks;
            breaks.start(QStringLiteral(CONNECTION_BREAKS), {});
            QVERIFY(breaks.waitForFinished(10000));
            QCOMPARE(breaks.exitCode(), 1);
            QCOMPARE(QString::fromUtf8(breaks.readAllStandardError()),
                     QStringLiteral("The Wayland connection broke. Did the Wayland compositor "
                                    "die?\n"));
        }
    }
};

// The suite's X server, without a window manager: only whether the window comes matters there.
int main(int argc, char* argv[]) {
    const x11::Session session(std::vector<std::string>{});
    if (!session.Started()) {
        std::fputs("Xvfb could not start\n", stderr);
        return 1;
    }
    QCoreApplication application(argc, argv);
    CompositorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "compositor_test.moc"
