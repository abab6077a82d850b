// A session bus of our own with the accessibility bus and its registry beside it, for the suites
// that need Qt's bridge to assistive technology active: each suite has its own, and its own home
// and XDG folders in a temporary folder, shared with no other suite.
#pragma once

#include "Processes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>

namespace support {

class BusSession {
  public:
    BusSession() {
        if (!home_.isValid()) {
            return;
        }
        for (const char* name :
             {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
            const QString dir = home_.path() + '/' + name;
            QDir().mkpath(dir);
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            setenv(name, qPrintable(dir), 1);
        }
        int ready[2];
        if (pipe(ready) != 0) {
            return;
        }
        fcntl(ready[0], F_SETFD, FD_CLOEXEC);
        bus_ = Spawn({"dbus-daemon", "--session", "--nofork",
                      "--print-address=" + std::to_string(ready[1])});
        close(ready[1]);
        const std::string address = ReadLine(ready[0], 10000);
        close(ready[0]);
        if (address.empty()) {
            return;
        }
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        launcher_ = Spawn({"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"});
        registry_ = Spawn({"/usr/libexec/at-spi2-registryd"});
        started_ = launcher_ > 0 && registry_ > 0;
    }
    ~BusSession() {
        for (pid_t pid : {registry_, launcher_, bus_}) {
            End(pid);
        }
    }
    BusSession(const BusSession&) = delete;
    BusSession& operator=(const BusSession&) = delete;

    bool Started() const { return started_; }
    QString Home() const { return home_.path() + "/HOME"; }

  private:
    QTemporaryDir home_;
    pid_t bus_ = -1, launcher_ = -1, registry_ = -1;
    bool started_ = false;
};

} // namespace support
