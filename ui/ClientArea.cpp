#include "ClientArea.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

ClientArea::ClientArea(QSize size, QColor background, QWidget* parent)
    : QWidget(parent), picture_(size, QImage::Format_RGB32), surface_(&picture_),
      background_(background) {
    picture_.fill(background);
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel is painted below
    setFocusPolicy(Qt::StrongFocus);       // by Tab or by a click, for the cursor's keys
    setAccessibleName("Поле");
}

// Only the rectangles asked for: after a tick, the discs that changed.
void ClientArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (const QRect& area : event->region()) {
        const QRect shown = area & picture_.rect();
        if (!shown.isEmpty()) { // a null source rectangle would mean the whole picture
            painter.drawImage(shown, picture_, shown);
        }
    }
    // A window made larger from outside: beyond the picture is plain background.
    for (const QRect& beyond : event->region().subtracted(picture_.rect())) {
        painter.fillRect(beyond, background_);
    }
    if (cursor_.Shown() && event->region().intersects(cursor_.Rect())) {
        cursor_.Paint(painter);
    }
}

// The arrows move the cursor, Space and Enter choose its cell; every other key, and every key
// before the board is there, goes on to the window and its menu bar.
void ClientArea::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool choose = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!cursorEnabled_ || event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QRect was = cursor_.Rect();
    if (cursor_.Move(key)) {
        update(was);
        ShowCursor(true);
        emit CursorMoved();
    } else if (choose) {
        ShowCursor(true);
        emit CellChosen(cursor_.Column(), cursor_.Row());
    } else {
        QWidget::keyPressEvent(event);
    }
}

void ClientArea::ShowCursor(bool shown) {
    cursor_.Show(shown);
    update(cursor_.Rect());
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
    // The pixel under the pointer, at any scale factor. Qt rounds position() to whole logical
    // pixels, which at a fractional one can be the next cell's; the window-relative position
    // keeps its fraction.
    const QPointF inWindow = event->scenePosition() - QPointF(mapTo(window(), QPoint(0, 0)));
    const QPoint position(int(std::floor(inWindow.x())), int(std::floor(inWindow.y())));
    if (rect().contains(position)) {
        emit Clicked(position);
    }
}

QSize ClientArea::sizeHint() const {
    return picture_.size();
}

// The second press of a double click is no new click: its release must not toggle again.
void ClientArea::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = false;
    }
}
