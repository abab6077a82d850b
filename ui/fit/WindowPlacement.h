// Where the window stands on the desktop: its frame's corner at a place of its own where the
// whole frame fits the screen's free area, to the screen's pixel, moved left and up just enough
// where it does not, and the window zoomed down where even that is not enough. Worked out again
// when the window goes to another screen or the screen changes its size or scale. Knows a window, a
// corner and how to scale the window, and nothing of what the window shows.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <functional>
#include <optional>

class QScreen;
class QWidget;

class WindowPlacement : public QObject {
  public:
    // Takes the picture's scale (the screen's pixels per logical pixel) and a zoom below 1 to
    // every part of the window; its size hint follows.
    using Scaler = std::function<void(double devicePixelRatio, double zoom)>;

    // Places window once it is first shown, and keeps it fitted from then on.
    WindowPlacement(QWidget* window, QPoint corner, Scaler scale);

    // Where the frame's corner goes: wanted, where the whole frame fits available from there;
    // else moved left and up just enough, but never past the area's own corner.
    static QPoint FrameCorner(QPoint wanted, const QRect& available, QSize frame);
    // A frame already on the screen, after a refit: moved left and up only as far as it must to
    // lie on available, never further, and never right or down.
    static QPoint KeptOnScreen(const QRect& available, const QRect& frame);
    // The logical point that Qt takes to the screen's pixel, or the nearest one up and left of
    // it where none lands there exactly; but none that lands up or left of least. Qt takes each
    // logical coordinate to origin + round((coordinate - origin) * scale).
    static QPoint LogicalPoint(QPoint pixel, QPoint origin, double scale, QPoint least);
    // The zoom below 1 that shrinks a window of natural size, in a frame margins larger, to fit
    // available; 1 where it fits as it is.
    static double ZoomToFit(QSize available, QSize margins, QSize natural);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Place();
    void Fit();
    QSize OutputSize();
    void Scale(double devicePixelRatio, double zoom);
    void FollowScreen(QScreen* screen);
    void Refit();

    QWidget* window_;
    QPoint corner_;
    Scaler scale_;
    double devicePixelRatio_ = 1, zoom_ = 1; // as the window was made
    bool shown_ = false;
    QSize placedFrame_; // the frame's size when the window was placed; empty before
    bool placedAgain_ = false;
    std::array<QMetaObject::Connection, 4> screenChanges_;
    // The screen's size as its Wayland output tells it, where Qt's is wrong; asked once a screen
    // and again when it changes. Empty where Qt's is right.
    QSize outputSize_;
    bool outputAsked_ = false;
    // What the window was last fitted to; none before the first fit and after a change of screen.
    struct Fitted {
        QSize available, margins;
        double devicePixelRatio;
        bool operator==(const Fitted&) const = default;
    };
    std::optional<Fitted> fitted_;
};
