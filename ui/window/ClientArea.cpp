#include "ClientArea.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

ClientArea::ClientArea(QSize size, QColor background, const bool& boardReady, QWidget* parent)
    : QWidget(parent), size_(size), picture_(size, QImage::Format_RGB32), surface_(&picture_),
      background_(background), boardReady_(boardReady) {
    picture_.fill(background);
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel is painted below
    setFocusPolicy(Qt::StrongFocus);       // by Tab or by a click, for the cursor's keys
}

void ClientArea::SetScale(double devicePixelRatio, double zoom) {
    devicePixelRatio_ = devicePixelRatio;
    zoom_ = zoom;
    const QSize logical = sizeHint();
    picture_ = QImage(int(std::ceil(logical.width() * devicePixelRatio)),
                      int(std::ceil(logical.height() * devicePixelRatio)), QImage::Format_RGB32);
    picture_.fill(background_);
    surface_ = BoardSurface(&picture_, BoardGeometry::At(devicePixelRatio * zoom));
    updateGeometry();
    update();
}

QSize ClientArea::sizeHint() const {
    return {qRound(size_.width() * zoom_), qRound(size_.height() * zoom_)};
}

// The smallest whole rectangle of the other kind of pixels that covers the given one.
QRect ClientArea::ToDevice(const QRect& logical) const {
    const double d = devicePixelRatio_;
    const int left = int(std::floor(logical.left() * d)), top = int(std::floor(logical.top() * d));
    return {left, top, int(std::ceil((logical.left() + logical.width()) * d)) - left,
            int(std::ceil((logical.top() + logical.height()) * d)) - top};
}

QRect ClientArea::ToLogical(const QRect& device) const {
    const double d = devicePixelRatio_;
    const int left = int(std::floor(device.left() / d)), top = int(std::floor(device.top() / d));
    return {left, top, int(std::ceil((device.left() + device.width()) / d)) - left,
            int(std::ceil((device.top() + device.height()) / d)) - top};
}

void ClientArea::UpdatePicture(const QRegion& device) {
    if (devicePixelRatio_ == 1) {
        update(device);
        return;
    }
    QRegion logical;
    for (const QRect& rect : device) {
        logical += ToLogical(rect);
    }
    update(logical);
}

// Only the rectangles asked for, after a tick the discs that changed, copied pixel for pixel:
// the painter works in the screen's own pixels here.
void ClientArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const double d = devicePixelRatio_;
    painter.setWorldTransform(QTransform::fromScale(1 / d, 1 / d));
    QRegion beyond; // a window made larger from outside: plain background there
    for (const QRect& area : event->region()) {
        const QRect device = ToDevice(area);
        const QRect shown = device & picture_.rect();
        if (!shown.isEmpty()) { // a null source rectangle would mean the whole picture
            // Clipped to the one rectangle, the copy is a plain blit; under the whole region's
            // clip Qt would spread it over a pool of threads.
            painter.setClipRect(shown);
            painter.drawImage(shown.topLeft(), picture_, shown);
        }
        beyond += QRegion(device).subtracted(picture_.rect());
    }
    painter.setClipping(false);
    for (const QRect& rect : beyond) {
        painter.fillRect(rect, background_);
    }
    const QRect cursor = cursor_.Rect(Geometry());
    if (cursor_.Shown() && event->region().intersects(ToLogical(cursor))) {
        cursor_.Paint(painter, Geometry());
    }
    if (!painted_) {
        painted_ = true;
        emit FirstPainted();
    }
}

QRect ClientArea::CellRect(int c, int r) const {
    return ToLogical(Geometry().DiscBox(c, r));
}

bool ClientArea::CellAt(QPointF logical, int& c, int& r) const {
    const QPointF device = logical * devicePixelRatio_;
    return Geometry().CellAt(int(std::floor(device.x())), int(std::floor(device.y())), c, r);
}

// The arrows, Home, End and the Page keys move the cursor, Space and Enter choose its cell, G, R
// and L ask for the count, the cursor's row and the live cells (П, К and Д in the Russian layout,
// the same keys); every other key, and every key before the board is there, goes on to the
// window and its menu bar.
void ClientArea::keyPressEvent(QKeyEvent* event) {
    // A key of the keypad is the same key.
    if (!boardReady_ || !BoardKey(event->key(), event->modifiers() & ~Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
    }
}

bool ClientArea::BoardKey(int key, Qt::KeyboardModifiers modifiers) {
    // The Cyrillic letters that G, R and L are in the Russian layout.
    constexpr int CyrillicPe = 0x041F, CyrillicKa = 0x041A, CyrillicDe = 0x0414;
    const QRect was = cursor_.Rect(Geometry());
    if (cursor_.Move(key, modifiers)) {
        UpdatePicture(was);
        ShowCursor(true);
        emit CursorMoved();
        return true;
    }
    if (modifiers != Qt::NoModifier) {
        return false;
    }
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        ShowCursor(true);
        emit CellChosen(cursor_.Column(), cursor_.Row());
    } else if (key == Qt::Key_G || key == CyrillicPe) {
        emit CountAsked();
    } else if (key == Qt::Key_R || key == CyrillicKa) {
        emit RowAsked();
    } else if (key == Qt::Key_L || key == CyrillicDe) {
        emit LiveAsked();
    } else {
        return false;
    }
    return true;
}

// Nothing here is drawn differently with the focus: the window's activation must not repaint the
// whole picture, as a widget that takes the focus otherwise does.
void ClientArea::focusInEvent(QFocusEvent* /*event*/) {
    emit FocusEntered();
}
void ClientArea::focusOutEvent(QFocusEvent* /*event*/) {}

void ClientArea::ShowCursor(bool shown) {
    cursor_.Show(shown);
    UpdatePicture(cursor_.Rect(Geometry()));
}

// The mouse takes over from the keyboard: the cursor goes until a key brings it back.
void ClientArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
    }
    if (cursor_.Shown()) {
        ShowCursor(false);
    }
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        return;
    }
    pressed_ = false;
    // The picture's pixel under the pointer, at any scale. Qt rounds position() to whole
    // logical pixels, which at a fractional scale can be the next cell's; the window-relative
    // position keeps its fraction.
    const QPointF inWindow = event->scenePosition() - QPointF(mapTo(window(), QPoint(0, 0)));
    int c = 0, r = 0;
    if (QRectF(rect()).contains(inWindow) && CellAt(inWindow, c, r)) {
        emit CellChosen(c, r);
    }
}

// The second press of a double click is no new click: its release must not toggle again.
void ClientArea::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = false;
    }
}
