#include "KeepOwnSize.h"

#include "Desktop.h"
#include "Tiling.h"
#include "TitleBar.h"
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
// full-screen state that comes with it: xfwm4, IceWM and KWin tell of the size first. While a
// pointer button is down, the window is looked at again as often.
constexpr int SettleMs = 100;
// A window manager may drop the window's own requests for its size, as Marco does while it
// holds the frame: asked again a settle's time apart, for a minute at most, so that a window
// manager that holds the window at a size of its own, as a tiling one does, is not fought for
// good.
constexpr int SettleTries = 600;
// A step of size larger than any screen: a window manager that keeps to the steps in a drag on
// the frame, but not when it maximises, holds the window at its own size.
constexpr int NoStep = 8192;

// How the window system tells of a window's state: with its size, as Wayland and Windows do, or on
// its own time and in its own words, as an X11 window manager does.
enum class StateTold { WithTheSize, BySettling };

// Keeps the window at its own size, its layout's minimum, unless it is maximised or full screen:
// looked at at once where the state comes with the size, else a settle's time after a resize,
// and again until the window system has the size. The layout changes that size when the window
// is zoomed to fit a screen: the window follows.
class OwnSizeFilter : public QObject {
  public:
    OwnSizeFilter(QWidget* window, StateTold told, QRgb beyond)
        : QObject(window), window_(window), told_(told), beyond_(beyond) {
        settle_.setSingleShot(true);
        settle_.setInterval(SettleMs);
        connect(&settle_, &QTimer::timeout, this, &OwnSizeFilter::Keep);
    }

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (told_ == StateTold::BySettling) {
            if (type == QEvent::Show && !shown_) {
                shown_ = true; // again after each restore from minimised: told once
                TellTheWindowManager();
            } else if (type == QEvent::Resize) {
                settle_.start();
            }
        } else if (type == QEvent::Resize || type == QEvent::Show ||
                   type == QEvent::LayoutRequest || type == QEvent::WindowStateChange) {
            if (type == QEvent::Show && !shown_) {
                shown_ = true;
                Desktop::MaximiseOnTitleBarDoubleClick(window_->windowHandle());
            }
            Keep();
        }
        return false;
    }

  private:
    // Before the window is mapped: its frame is not for resizing, and what the X server shows
    // beyond the window's picture, in a drag that grows it all the same, is the window's own
    // background. Openbox takes the maximise away from a window whose frame is not for resizing,
    // so there the window says it in size steps larger than any screen, which openbox keeps to
    // in a drag and not when it maximises; IceWM and KWin keep to the steps even when they
    // maximise, so everywhere else the window says it in the Motif hint. Metacity, Marco and
    // KWin heed neither in a drag.
    void TellTheWindowManager() {
        const QWindow& window = *window_->windowHandle();
        X11Window::SetBackground(window, beyond_);
        if (X11Window::WindowManager() == QLatin1String("Openbox")) {
            stepped_ = true;
            window_->setBaseSize(window_->layout()->totalMinimumSize());
            window_->setSizeIncrement(NoStep, NoStep);
        } else {
            X11Window::SayResizable(window, false);
        }
    }

    void Keep() {
        // Worked out from the layout's items, up to date even before the layout activates, and
        // there where the window has no minimum.
        const QSize own = window_->layout()->totalMinimumSize();
        if (!window_->isVisible() || own.isEmpty()) {
            return;
        }
        bool enlarged = window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
        bool taken = true; // the window system has the window at its own size
        QWindow* window = window_->windowHandle();
        const std::optional<X11Window> x11 = X11Window::Of(*window);
        // As Qt takes the size to the screen's pixels.
        const QSize pixels = own * Desktop::QtScale(*window);
        if (x11) {
            enlarged = x11->enlarged;
            taken = x11->size == pixels;
        } else if (const std::optional<WindowsWindow> windows = WindowsWindow::Of(*window)) {
            // Qt tells of the new size first; Windows has the state with it. A minimised window
            // keeps the size it will have again.
            enlarged = windows->maximised || windows->minimised;
        }
        if (enlarged) {
            return;
        }
        // A drag on the frame may be under way: the window is left as the window manager has
        // it, and looked at again until the button is up.
        if (x11 && x11->held && !taken) {
            settle_.start();
            return;
        }
        // The steps count from the own size, which a zoom changes: told before the size is
        // asked for, which the window manager fits to them.
        if (stepped_ && window_->baseSize() != own) {
            window_->setBaseSize(own);
        }
        if (window_->size() == own && taken) {
            tries_ = 0;
            return;
        }
        // A tile is a size that the compositor gives, as a maximised one is: taken as it comes.
        if (!x11 && Desktop::Tiled()) {
            return;
        }
        if (tries_ >= SettleTries) {
            return;
        }
        if (x11) {
            // The size alone: Qt would send its idea of the window's place with it, which in a
            // window manager's drag can be the frame's corner, and the frame would move.
            X11Window::Resize(*window, pixels);
        } else if (window_->size() != own) {
            window_->resize(own);
        } else {
            window->resize(own); // asked again: Qt has the size already
        }
        if (told_ == StateTold::BySettling) {
            ++tries_;
            settle_.start();
        }
    }

    QWidget* window_;
    StateTold told_;
    QRgb beyond_;
    QTimer settle_;
    int tries_ = 0;
    bool shown_ = false;
    bool stepped_ = false; // the size steps say that the frame is not for resizing
};

} // namespace

void KeepOwnSize(QWidget* window, QRgb beyond) {
    const Desktop::WindowSystem system = Desktop::Current();
    // A window manager offers to maximise only a window whose size is not fixed.
    if (system == Desktop::WindowSystem::X11) {
        window->layout()->setSizeConstraint(QLayout::SetMinimumSize);
        window->installEventFilter(new OwnSizeFilter(window, StateTold::BySettling, beyond));
        return;
    }
    // No minimum for Qt to hold the window to: a maximised or full-screen size below it would be
    // answered with the minimum, which the compositor takes as a protocol error and ends the
    // game. The filter alone keeps the window's own size.
    if (system == Desktop::WindowSystem::Wayland) {
        window->layout()->setSizeConstraint(QLayout::SetNoConstraint);
        window->installEventFilter(new OwnSizeFilter(window, StateTold::WithTheSize, beyond));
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
        window->installEventFilter(new OwnSizeFilter(window, StateTold::WithTheSize, beyond));
        return;
    }
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
}
