// What is the same on every windowing system: which one runs, Qt's own scale, the process's end.
#include "Desktop.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <cstdio>
#include <cstdlib>

namespace Desktop {

WindowSystem Current() {
    const QString name = QGuiApplication::platformName();
    if (name == QLatin1String("xcb")) {
        return WindowSystem::X11;
    }
    if (name.startsWith(QLatin1String("wayland"))) {
        return WindowSystem::Wayland;
    }
    return name == QLatin1String("windows") ? WindowSystem::Windows : WindowSystem::Other;
}

double QtScale(const QWindow& window) {
    return window.devicePixelRatio() / window.handle()->devicePixelRatio();
}

void EndWhereTeardownHangs(int code) {
    if (Current() == WindowSystem::Wayland) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
}

} // namespace Desktop
