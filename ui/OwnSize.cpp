#include "OwnSize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QWidget>

namespace {

// Keeps the window at its own size, its layout's minimum, unless it is maximised or full screen.
// Its layout changes that size when the window is zoomed to fit a screen: the window follows.
class OwnSize : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Resize || type == QEvent::Show || type == QEvent::LayoutRequest ||
            type == QEvent::WindowStateChange) {
            Keep(static_cast<QWidget*>(watched));
        }
        return false;
    }

  private:
    static void Keep(QWidget* window) {
        if (!window->isVisible() ||
            window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
            return;
        }
        // Worked out from the layout's items, up to date even before the layout activates.
        const QSize own = window->layout()->totalMinimumSize();
        if (!own.isEmpty() && window->size() != own) {
            window->resize(own);
        }
    }
};

} // namespace

void KeepOwnSize(QWidget* window) {
    if (!QGuiApplication::platformName().startsWith("wayland")) {
        window->layout()->setSizeConstraint(QLayout::SetFixedSize);
        // Windows shows a window of a fixed size with a thin frame and its maximise button off;
        // with a maximise button, it would take the window to the screen's corner at its size.
        if (QGuiApplication::platformName() == "windows") {
            window->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
        }
        return;
    }
    // No minimum for Qt to hold the window to: a maximised or full-screen size below it would be
    // answered with the minimum, which the compositor takes as a protocol error and ends the
    // game. The filter alone keeps the window's own size.
    window->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    window->installEventFilter(new OwnSize(window));
}
