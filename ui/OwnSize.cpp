#include "OwnSize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QWidget>

namespace {

// Keeps the window at its minimum size unless it is maximised or full screen.
class OwnSize : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Resize && window->isVisible() &&
            !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
            !window->minimumSize().isEmpty() && window->size() != window->minimumSize()) {
            window->resize(window->minimumSize());
        }
        return false;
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
    window->layout()->setSizeConstraint(QLayout::SetMinimumSize);
    window->installEventFilter(new OwnSize(window));
}
