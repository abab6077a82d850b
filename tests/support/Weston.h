// Weston for the suites that show the game on Wayland: a compositor on a socket of its own in a
// runtime folder of the suite's, headless or nested in a window on the suite's X server.
#pragma once

#include "Processes.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace support {

// Starts weston with the backend's arguments on socket in the runtime folder, drawing in software
// and never idle; true once the socket is there. Its output goes nowhere, its errors where the
// caller has set them.
inline bool StartWeston(QProcess& weston, const QString& runtime, const QString& socket,
                        const QStringList& backend) {
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime);
    weston.setProcessEnvironment(environment);
    weston.setStandardOutputFile(QProcess::nullDevice());
    weston.start("weston",
                 backend + QStringList{"--use-pixman", "--socket=" + socket, "--idle-time=0"});
    return weston.waitForStarted() &&
           WaitFor([&] { return QFile::exists(runtime + '/' + socket); });
}

} // namespace support
