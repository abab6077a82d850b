#include "WindowPlacement.h"

#include "Desktop.h"
#include "WaylandOutput.h"
#include "WindowsWindow.h"

#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The zoom search: the bar's font shrinks in whole pixels, so a zoom that should fit may not
// quite; each further try zooms down by at least a hundredth, a bounded number of times.
constexpr int ZoomTries = 20;
constexpr double ZoomStep = 0.99;
// Below this a window would be unreadable anyway: the zoom stops there.
constexpr double SmallestZoom = 0.1;
// The window system's own numbers, in the screen's pixels. Qt rounds each of its logical
// numbers on its own, the frame's size, each of its margins and the screen's free area, so at a
// scale such as 2.5 a frame fitted by them can end a pixel or three past the screen's edge.

bool OnWayland() {
    return Desktop::Current() == Desktop::WindowSystem::Wayland;
}
QPoint OriginOf(const QWindow* window) {
    return window->screen()->handle()->geometry().topLeft();
}
QRect FreePixels(const QWindow* window) {
    return window->screen()->handle()->availableGeometry();
}
// The frame as Qt has it.
QRect QtFramePixels(const QWindow* window) {
    const QPlatformWindow* native = window->handle();
    return native->geometry().marginsAdded(native->frameMargins());
}
// The frame as the window system has it. On Windows that is GetWindowRect's, by which Windows
// places a window and tools read its place: Qt's leaves out the borders that it takes Windows 10
// to draw invisibly, and Wine draws.
QRect FramePixels(const QWindow* window) {
    const std::optional<WindowsWindow> windows = WindowsWindow::Of(*window);
    return windows ? windows->frame : QtFramePixels(window);
}
// Where Qt is to put its frame's corner for the window system's to be at pixel.
QPoint QtCorner(const QWindow* window, QPoint pixel) {
    return pixel + QtFramePixels(window).topLeft() - FramePixels(window).topLeft();
}

// Where Qt takes a logical point: each coordinate scaled from the screen's origin and rounded.
int ScreenPixel(int logical, int origin, double scale) {
    return origin + qRound((logical - origin) * scale);
}

// A Wayland compositor tells its windows neither where its panels are nor how large a frame it
// draws itself. Where it tells nothing, room is left for those of the usual size: GNOME Shell's
// and weston's top bar, and the title bar and borders of sway or KWin.
constexpr int UsualPanel = 32;
constexpr QSize UsualFrame{4, 30};

// The screen's free area, rounded down to logical pixels, and the frame's margins, rounded up,
// as they are known: on Wayland, no larger than the output's own size where that is known
// (empty where not), and with room for the panel and the title bar that the compositor did not
// tell of.
std::pair<QSize, QSize> Room(const QWidget* widget, QSize outputSize) {
    const QWindow* window = widget->windowHandle();
    const double scale = Desktop::QtScale(*window);
    const QSize free = outputSize.isEmpty() ? FreePixels(window).size()
                                            : FreePixels(window).size().boundedTo(outputSize);
    QSize available(int(std::floor(free.width() / scale)), int(std::floor(free.height() / scale)));
    const QSize frame = FramePixels(window).size() - window->handle()->geometry().size();
    QSize margins(int(std::ceil(frame.width() / scale)),
                  int(std::ceil(frame.height() / scale))); // none unframed
    if (OnWayland()) {
        const QScreen* screen = window->screen();
        if (screen->availableGeometry() == screen->geometry()) {
            available.rheight() -= UsualPanel;
        }
        const bool framed = !(widget->windowFlags() & Qt::FramelessWindowHint) &&
                            !(widget->windowState() & Qt::WindowFullScreen);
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
// the first placement: on a small screen the window is placed once more with it. Windows frames
// the window as it is made; a frame of another size there is the maximised or minimised window's,
// of which Qt tells only after its new place, and placing it would restore it.
bool WindowPlacement::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::Show && !shown_) {
        shown_ = true;
        // A Wayland compositor places the window by the size it first shows at: fitted already.
        if (OnWayland()) {
            Fit();
        }
        QTimer::singleShot(0, this, &WindowPlacement::Place);
        FollowScreen(window_->windowHandle()->screen());
        connect(window_->windowHandle(), &QWindow::screenChanged, this, [this](QScreen* screen) {
            FollowScreen(screen);
            Refit();
        });
    } else if (event->type() == QEvent::Move && !placedFrame_.isEmpty() && !placedAgain_ &&
               window_->frameGeometry().size() != placedFrame_ &&
               Desktop::Current() != Desktop::WindowSystem::Windows) {
        placedAgain_ = true;
        Place();
    }
    return false;
}

// Worked out in the screen's pixels, where the frame's edge lies exactly.
void WindowPlacement::Place() {
    Fit();
    placedFrame_ = window_->frameGeometry().size();
    QWindow* window = window_->windowHandle();
    const double scale = Desktop::QtScale(*window);
    const QPoint origin = OriginOf(window);
    const QRect free = FreePixels(window);
    const QPoint wanted(ScreenPixel(corner_.x(), origin.x(), scale),
                        ScreenPixel(corner_.y(), origin.y(), scale));
    const QPoint corner = FrameCorner(wanted, free, FramePixels(window).size());
    window->setFramePosition(
        LogicalPoint(QtCorner(window, corner), origin, scale, QtCorner(window, free.topLeft())));
}

// The picture at the screen's own pixels, and the whole window zoomed down where its frame would
// not fit the screen's free area: that area rounded down to logical pixels, the frame's margins
// rounded up.
void WindowPlacement::Fit() {
    const auto [available, margins] = Room(window_, OutputSize());
    const double ratio = window_->devicePixelRatioF();
    // Fitted to this room already, as on Wayland between the show and the placement: another fit
    // would only draw the board twice more.
    const Fitted room{available, margins, ratio};
    if (fitted_ == room) {
        return;
    }
    fitted_ = room;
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

// mutter 43 tells the size of a scaled output (xdg_output) in its pixels, not in the windows'
// units as other compositors do, and Qt 6.4 takes that size for the screen's: a window fitted to
// it would hang off the screen. The output's own mode over its scale is the size in those units.
QSize WindowPlacement::OutputSize() {
    if (!outputAsked_) {
        outputAsked_ = true;
        const QScreen* screen = window_->windowHandle()->screen();
        // Only a scaled output can be told in pixels: an unscaled one needs no connection of its
        // own.
        const std::optional<WaylandOutput> output =
            screen->devicePixelRatio() > 1 ? WaylandOutput::Of(*screen) : std::nullopt;
        const bool inPixels =
            output && output->scale > 1 && screen->handle()->geometry().size() == output->mode;
        outputSize_ = inPixels ? QSize(output->mode.width() / output->scale,
                                       output->mode.height() / output->scale)
                               : QSize();
    }
    return outputSize_;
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
    // The window takes the layout's new size at once, unless it is maximised or full screen, so
    // that the frame is placed at the size it will have.
    if (!(window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        window_->resize(window_->layout()->totalMinimumSize());
    }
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
    outputAsked_ = false;
    fitted_.reset();
    Fit();
    // Once the window system has the new size: a move sent with the resize goes astray.
    QTimer::singleShot(0, this, [this] {
        QWindow* window = window_->windowHandle();
        const QRect frame = FramePixels(window), free = FreePixels(window);
        const QPoint kept = KeptOnScreen(free, frame);
        if (kept != frame.topLeft()) {
            window->setFramePosition(LogicalPoint(QtCorner(window, kept), OriginOf(window),
                                                  Desktop::QtScale(*window),
                                                  QtCorner(window, free.topLeft())));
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

QPoint WindowPlacement::LogicalPoint(QPoint pixel, QPoint origin, double scale, QPoint least) {
    const auto logical = [scale](int at, int first, int from) {
        int point = from + qRound((at - from) / scale);
        while (ScreenPixel(point, from, scale) > at) {
            --point;
        }
        while (ScreenPixel(point, from, scale) < first) {
            ++point;
        }
        return point;
    };
    return {logical(pixel.x(), least.x(), origin.x()), logical(pixel.y(), least.y(), origin.y())};
}

double WindowPlacement::ZoomToFit(QSize available, QSize margins, QSize natural) {
    const double across = double(available.width() - margins.width()) / natural.width();
    const double down = double(available.height() - margins.height()) / natural.height();
    return std::clamp(std::min(across, down), SmallestZoom, 1.0);
}
