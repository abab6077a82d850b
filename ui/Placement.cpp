#include "Placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

// The zoom search: the bar's font shrinks in whole pixels, so a zoom that should fit may not
// quite; each further try zooms down by at least a hundredth, a bounded number of times.
constexpr int ZoomTries = 20;
constexpr double ZoomStep = 0.99;
// Below this a window would be unreadable anyway: the zoom stops there.
constexpr double SmallestZoom = 0.1;
// A Wayland compositor tells its windows neither where its panels are nor how large a frame it
// draws itself. Where it tells nothing, room is left for those of the usual size: GNOME Shell's
// and weston's top bar, and the title bar and borders of sway or KWin.
constexpr int UsualPanel = 32;
constexpr QSize UsualFrame{4, 30};

// The screen's free area and the frame's margins as they are known: on Wayland, with room for
// the panel and the title bar that the compositor did not tell of.
std::pair<QSize, QSize> Room(const QWidget* window) {
    const QScreen* screen = window->windowHandle()->screen();
    QSize available = screen->availableGeometry().size();
    QSize margins = window->frameGeometry().size() - window->size(); // none unframed
    if (QGuiApplication::platformName().startsWith("wayland")) {
        if (screen->availableGeometry() == screen->geometry()) {
            available.rheight() -= UsualPanel;
        }
        const bool framed = !(window->windowFlags() & Qt::FramelessWindowHint) &&
                            !(window->windowState() & Qt::WindowFullScreen);
        if (framed && margins.isNull()) { // the compositor draws the frame
            margins = UsualFrame;
        }
    }
    return {available, margins};
}

} // namespace

WindowPlacement::WindowPlacement(QWidget* window, QPoint corner, Scaler scale)
    : QObject(window), window_(window), corner_(corner), scale_(std::move(scale)) {
    window->installEventFilter(this);
}

// The frame's corner goes to corner_ once the window is first on the screen. Asked for as the
// frame's position, the window manager puts the frame's corner there, whatever the size of its
// frame; asked for before showing, X11 would put the client area's corner there instead.
//
// The frame's size is known only once the window manager has framed the window, which is after
// the first placement: on a small screen the window is placed once more with it.
bool WindowPlacement::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::Show && !shown_) {
        shown_ = true;
        // A Wayland compositor places the window by the size it first shows at: fitted already.
        if (QGuiApplication::platformName().startsWith("wayland")) {
            Fit();
        }
        QTimer::singleShot(0, this, &WindowPlacement::Place);
        FollowScreen(window_->windowHandle()->screen());
        connect(window_->windowHandle(), &QWindow::screenChanged, this, [this](QScreen* screen) {
            FollowScreen(screen);
            Refit();
        });
    } else if (event->type() == QEvent::Move && !placedFrame_.isEmpty() && !placedAgain_ &&
               window_->frameGeometry().size() != placedFrame_) {
        placedAgain_ = true;
        Place();
    }
    return false;
}

void WindowPlacement::Place() {
    Fit();
    placedFrame_ = window_->frameGeometry().size();
    const QScreen* screen = window_->windowHandle()->screen();
    window_->windowHandle()->setFramePosition(
        FrameCorner(corner_, screen->availableGeometry(), placedFrame_));
}

// The picture at the screen's own pixels, and the whole window zoomed down where its frame would
// not fit the screen's free area.
void WindowPlacement::Fit() {
    const auto [available, margins] = Room(window_);
    const double ratio = window_->devicePixelRatioF();
    Scale(ratio, 1);
    double zoom = ZoomToFit(available, margins, window_->sizeHint());
    for (int tries = 0; zoom < 1 && tries < ZoomTries; ++tries) {
        Scale(ratio, zoom);
        const double fits = ZoomToFit(available, margins, window_->sizeHint());
        if (fits >= 1) {
            break;
        }
        zoom *= std::min(fits, ZoomStep);
    }
}

// Only a new scale is taken to the window: each one draws its picture anew.
void WindowPlacement::Scale(double devicePixelRatio, double zoom) {
    if (devicePixelRatio == devicePixelRatio_ && zoom == zoom_) {
        return;
    }
    devicePixelRatio_ = devicePixelRatio;
    zoom_ = zoom;
    scale_(devicePixelRatio, zoom);
    window_->layout()->activate();
}

// A change of the screen's size or scale, or a move to another screen, fits the window again.
void WindowPlacement::FollowScreen(QScreen* screen) {
    for (QMetaObject::Connection& connection : screenChanges_) {
        disconnect(connection);
    }
    const auto refit = &WindowPlacement::Refit;
    screenChanges_ = {connect(screen, &QScreen::geometryChanged, this, refit),
                      connect(screen, &QScreen::availableGeometryChanged, this, refit),
                      connect(screen, &QScreen::logicalDotsPerInchChanged, this, refit),
                      connect(screen, &QScreen::physicalDotsPerInchChanged, this, refit)};
}

void WindowPlacement::Refit() {
    Fit();
    // Once the window system has the new size: a move sent with the resize goes astray.
    QTimer::singleShot(0, this, [this] {
        const QRect frame = window_->frameGeometry();
        const QPoint kept =
            KeptOnScreen(window_->windowHandle()->screen()->availableGeometry(), frame);
        if (kept != frame.topLeft()) {
            window_->windowHandle()->setFramePosition(kept);
        }
    });
}

// On a small screen the window would otherwise hang off it, and the last menu items could not
// be reached.
QPoint WindowPlacement::FrameCorner(QPoint wanted, const QRect& available, QSize frame) {
    const auto place = [](int at, int first, int length, int size) {
        return std::max(first, std::min(at, first + length - size));
    };
    return {place(wanted.x(), available.left(), available.width(), frame.width()),
            place(wanted.y(), available.top(), available.height(), frame.height())};
}

QPoint WindowPlacement::KeptOnScreen(const QRect& available, const QRect& frame) {
    const QPoint fitted = FrameCorner(frame.topLeft(), available, frame.size());
    return {std::min(fitted.x(), frame.x()), std::min(fitted.y(), frame.y())};
}

double WindowPlacement::ZoomToFit(QSize available, QSize margins, QSize natural) {
    const double across = double(available.width() - margins.width()) / natural.width();
    const double down = double(available.height() - margins.height()) / natural.height();
    return std::clamp(std::min(across, down), SmallestZoom, 1.0);
}
