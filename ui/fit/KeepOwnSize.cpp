#include "KeepOwnSize.h"

#include "Desktop.h"
#include "WindowsWindow.h"
#include "X11Window.h"

#include <QEvent>
#include <QLayout>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace {

// How long an X11 window manager may take, after a new size, to tell of the maximised or
// full-screen state that comes with it: xfwm4, IceWM and KWin tell of the size first.
constexpr int SettleMs = 100;
// While a window manager holds the frame in a drag, it may drop the window's own requests for
// its size, as Marco does: asked again a settle's time apart, for a minute at most, so that a
// window manager that holds the window at a size of its own, as a tiling one does, is not fought
// for good.
constexpr int SettleTries = 600;

// How the window system tells of a window's state: with its size, as Wayland does, or on its own
// time and in its own words, as an X11 window manager does.
enum class StateTold { WithTheSize, BySettling };

// Keeps the window at its own size, its layout's minimum, unless it is maximised or full screen:
// looked at at once where the state comes with the size, else a settle's time after a resize,
// and again until the window system has the size. The layout changes that size when the window
// is zoomed to fit a screen: the window follows.
class OwnSizeFilter : public QObject {
  public:
    OwnSizeFilter(QWidget* window, StateTold told) : QObject(window), window_(window), told_(told) {
        settle_.setSingleShot(true);
        settle_.setInterval(SettleMs);
        connect(&settle_, &QTimer::timeout, this, &OwnSizeFilter::Keep);
    }

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (told_ == StateTold::BySettling) {
            if (type == QEvent::Resize) {
                settle_.start();
            }
        } else if (type == QEvent::Resize || type == QEvent::Show ||
                   type == QEvent::LayoutRequest || type == QEvent::WindowStateChange) {
            Keep();
        }
        return false;
    }

  private:
    void Keep() {
        // Worked out from the layout's items, up to date even before the layout activates, and
        // there where the window has no minimum.
        const QSize own = window_->layout()->totalMinimumSize();
        if (!window_->isVisible() || own.isEmpty()) {
            return;
        }
        bool enlarged = window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
        bool taken = true; // the window system has the window at its own size
        const QWindow* window = window_->windowHandle();
        if (const std::optional<X11Window> x11 = X11Window::Of(*window)) {
            enlarged = x11->enlarged;
            // As Qt takes the size to the screen's pixels.
            taken = x11->size == own * Desktop::QtScale(*window);
        } else if (const std::optional<WindowsWindow> windows = WindowsWindow::Of(*window)) {
            // Qt tells of the new size first; Windows has the state with it. A minimised window
            // keeps the size it will have again.
            enlarged = windows->maximised || windows->minimised;
        }
        if (enlarged) {
            return;
        }
        if (window_->size() == own && taken) {
            tries_ = 0;
            return;
        }
        if (tries_ >= SettleTries) {
            return;
        }
        if (window_->size() != own) {
            window_->resize(own);
        } else {
            window_->windowHandle()->resize(own); // asked again: Qt has the size already
        }
        if (told_ == StateTold::BySettling) {
            ++tries_;
            settle_.start();
        }
    }

    QWidget* window_;
    StateTold told_;
    QTimer settle_;
    int tries_ = 0;
};

} // namespace

void KeepOwnSize(QWidget* window) {
    const Desktop::WindowSystem system = Desktop::Current();
    // A window manager offers to maximise only a window whose size is not fixed.
    if (system == Desktop::WindowSystem::X11) {
        window->layout()->setSizeConstraint(QLayout::SetMinimumSize);
        window->installEventFilter(new OwnSizeFilter(window, StateTold::BySettling));
        return;
    }
    // No minimum for Qt to hold the window to: a maximised or full-screen size below it would be
    // answered with the minimum, which the compositor takes as a protocol error and ends the
    // game. The filter alone keeps the window's own size.
    if (system == Desktop::WindowSystem::Wayland) {
        window->layout()->setSizeConstraint(QLayout::SetNoConstraint);
        window->installEventFilter(new OwnSizeFilter(window, StateTold::WithTheSize));
        return;
    }
    // Windows' own frame for a window that the user cannot resize but can maximise: the thin
    // fixed one, with a maximise button. Qt holds the window to its minimum; a size forced on it
    // from outside goes back, as on X11.
    if (system == Desktop::WindowSystem::Windows) {
        window->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
        window->winId(); // the native window, made now to have its frame before it shows
        WindowsWindow::AllowMaximise(*window->windowHandle());
        window->layout()->setSizeConstraint(QLayout::SetMinimumSize);
        window->installEventFilter(new OwnSizeFilter(window, StateTold::WithTheSize));
        return;
    }
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
}
