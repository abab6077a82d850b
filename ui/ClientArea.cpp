#include "ClientArea.h"

#include <QMouseEvent>
#include <QPainter>

ClientArea::ClientArea(const QImage* picture, QColor background, QWidget* parent)
    : QWidget(parent), picture_(picture), background_(background) {
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel is painted below
}

void ClientArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawImage(area & picture_->rect(), *picture_, area & picture_->rect());
    // A maximised window is larger than the picture: the rest is plain background.
    for (const QRect& beyond : QRegion(area).subtracted(picture_->rect())) {
        painter.fillRect(beyond, background_);
    }
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
    }
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        return;
    }
    pressed_ = false;
    const QPoint position = event->position().toPoint();
    if (rect().contains(position)) {
        emit Clicked(position);
    }
}

// The second press of a double click is no new click: its release must not toggle again.
void ClientArea::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = false;
    }
}
