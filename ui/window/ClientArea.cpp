#include "ClientArea.h"

#include "CountLabel.h"

#include <QBackingStore>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QWindow>

#include <cmath>

ClientArea::ClientArea(QSize size, QColor background, const bool& boardReady, QWidget* parent)
    : QWidget(parent), size_(size), background_(background), boardReady_(boardReady) {
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel is painted below
    setFocusPolicy(Qt::StrongFocus);       // by Tab or by a click, for the cursor's keys
}

void ClientArea::SetScale(double devicePixelRatio, double zoom) {
    devicePixelRatio_ = devicePixelRatio;
    zoom_ = zoom;
    surface_ = BoardSurface(BoardGeometry::At(devicePixelRatio * zoom));
    updateGeometry();
    update();
}

QSize ClientArea::sizeHint() const {
    return {qRound(size_.width() * zoom_), qRound(size_.height() * zoom_)};
}

// The smallest whole rectangle of logical pixels that covers the given one of the board's.
QRect ClientArea::ToLogical(const QRect& device) const {
    const double d = devicePixelRatio_;
    const int left = int(std::floor(device.left() / d)), top = int(std::floor(device.top() / d));
    return {left, top, int(std::ceil((device.left() + device.width()) / d)) - left,
            int(std::ceil((device.top() + device.height()) / d)) - top};
}

// The count's box keeps its corner while its text changes, so the two boxes make one rectangle.
void ClientArea::CountChanged(const QRect& was) {
    Schedule(was.united(count_->geometry()));
}

void ClientArea::UpdatePicture(const QRegion& device) {
    if (devicePixelRatio_ == 1) {
        Schedule(device);
        return;
    }
    QRegion logical;
    for (const QRect& rect : device) {
        logical += ToLogical(rect);
    }
    Schedule(logical);
}

void ClientArea::Schedule(const QRegion& logical) {
    if (drawings_ > 0) {
        pending_ += logical;
    } else {
        update(logical);
    }
}

// Painted before the handler returns, not at the event loop's next turn: a tick then costs no
// posted event and no turn of the loop for it.
void ClientArea::EndDrawing() {
    UpdatePicture(surface_.TakeChanged());
    if (--drawings_ == 0) {
        if (!PaintIntoStore(pending_)) {
            repaint(pending_);
        }
        pending_ = QRegion();
    }
}

// Paints the region straight into the window's backing store and shows it with one flush, as
// Qt's repaint would, without Qt's pass over the window's widgets to find what lies there: this
// area alone does, and it paints every pixel of it. False where Qt must see to it: the area
// hidden, covered in part or under a label of its own, the window not on the screen or its store
// not yet of its size. Qt then repaints it, or keeps the region for later as it keeps an
// update's.
bool ClientArea::PaintIntoStore(QRegion logical) {
    if (logical.isEmpty()) {
        return true;
    }
    QWidget* top = window();
    QBackingStore* store = top->backingStore();
    QWindow* shown = top->windowHandle();
    if (store == nullptr || shown == nullptr || !shown->isExposed() || !isVisible() ||
        !updatesEnabled() || store->size() != top->size() ||
        !visibleRegion().contains(logical.boundingRect())) {
        return false;
    }
    for (const QObject* child : children()) { // a label on the area paints itself, in its mask
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget == nullptr || !widget->isVisible()) {
            continue;
        }
        const QRegion mask = widget->mask();
        if (mask.isEmpty() ? logical.intersects(widget->geometry())
                           : logical.intersects(mask.translated(widget->pos()))) {
            return false;
        }
    }
    // With no clip of Qt's, a count or cursor that the region touches is painted whole, over its
    // background painted anew.
    for (const QRect& whole : {count_ != nullptr ? count_->geometry() : QRect(),
                               cursor_.Shown() ? ToLogical(cursor_.Rect(Geometry())) : QRect()}) {
        if (logical.intersects(whole)) {
            logical += whole;
        }
    }
    const QPoint offset = mapTo(top, QPoint(0, 0));
    const QRegion inWindow = logical.translated(offset);
    store->beginPaint(inWindow);
    {
        QPainter painter(store->paintDevice());
        painter.translate(offset);
        Paint(painter, logical);
    }
    store->endPaint();
    store->flush(inWindow, shown);
    return true;
}

// Where the painter paints into an image of the window's pixels at this area's scale, whole
// pixels apart from this area's, the board is painted straight into it: the window's backing
// store, while Qt repaints. Anything else, a grab or a scaled or fractional place, takes a picture
// of the rectangle first.
std::optional<ClientArea::Target> ClientArea::TargetOf(QPainter& painter) const {
    QPaintDevice* device =
        painter.paintEngine() != nullptr ? painter.paintEngine()->paintDevice() : nullptr;
    if (device == nullptr || device->devType() != QInternal::Image) {
        return std::nullopt;
    }
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    const bool pixelsAsDrawn = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                               format == QImage::Format_ARGB32_Premultiplied;
    const QTransform& toDevice = painter.deviceTransform();
    const QPointF origin(toDevice.dx(), toDevice.dy());
    if (!pixelsAsDrawn || toDevice.type() > QTransform::TxScale ||
        toDevice.m11() != devicePixelRatio_ || toDevice.m22() != devicePixelRatio_ ||
        origin != QPointF(origin.toPoint())) {
        return std::nullopt;
    }
    return Target{image, origin.toPoint()};
}

// The background where the board's field is not, then the board.
void ClientArea::PaintArea(BoardCanvas& canvas, const QRect& area) const {
    const QRect field = Geometry().Field();
    const QRgb background = background_.rgb();
    if (!surface_.Field) {
        canvas.Fill(area, background);
    } else if (!field.contains(area)) { // the field covers its own pixels
        for (const QRect& rect : QRegion(area).subtracted(field)) {
            canvas.Fill(rect, background);
        }
    }
    PaintSurface(surface_, canvas, area);
}

void ClientArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    Paint(painter, event->region());
}

// Only the rectangles asked for, after a tick the discs that changed, painted pixel for pixel: the
// painter works in the screen's own pixels here.
void ClientArea::Paint(QPainter& painter, const QRegion& region) {
    const std::optional<Target> target = TargetOf(painter);
    const double d = devicePixelRatio_;
    // The screen's pixels of this area, wherever the painter has the area's corner.
    const QTransform inPixels = QTransform::fromScale(1 / d, 1 / d) * painter.worldTransform();
    for (const QRect& logical : region) {
        // The pixels that Qt's clip gives this rectangle: each edge scaled and rounded.
        const QRect area(QPoint(qRound(logical.left() * d), qRound(logical.top() * d)),
                         QPoint(qRound((logical.left() + logical.width()) * d) - 1,
                                qRound((logical.top() + logical.height()) * d) - 1));
        if (target) {
            // bits() detaches nothing: the painter has the image to itself already.
            const QRect shown = area & target->image->rect().translated(-target->origin);
            if (shown.isEmpty()) {
                continue;
            }
            const qsizetype stride = target->image->bytesPerLine() / qsizetype(sizeof(QRgb));
            QRgb* const corner = reinterpret_cast<QRgb*>(target->image->bits()) +
                                 (target->origin.y() + shown.top()) * stride +
                                 (target->origin.x() + shown.left());
            canvas_.SetTarget(corner, stride, shown);
            PaintArea(canvas_, shown);
        } else {
            QImage picture(area.size(), QImage::Format_RGB32);
            canvas_.SetTarget(reinterpret_cast<QRgb*>(picture.bits()),
                              picture.bytesPerLine() / qsizetype(sizeof(QRgb)), area);
            PaintArea(canvas_, area);
            painter.save();
            painter.setWorldTransform(inPixels);
            painter.drawImage(area.topLeft(), picture);
            painter.restore();
        }
    }
    canvas_.SetTarget(nullptr, 0, QRect());
    if (count_ != nullptr && region.intersects(count_->geometry())) {
        count_->Paint(painter); // clipped to its box
    }
    const QRect cursor = cursor_.Rect(Geometry());
    if (cursor_.Shown() && region.intersects(ToLogical(cursor))) {
        painter.setWorldTransform(inPixels);
        cursor_.Paint(painter, Geometry());
    }
    if (!painted_) {
        painted_ = true;
        emit FirstPainted();
    }
}

QImage ClientArea::Picture() const {
    QImage picture;
    PaintPicture(picture);
    return picture;
}

void ClientArea::PaintPicture(QImage& picture) const {
    const QSize logical = sizeHint();
    const QSize pixels(int(std::ceil(logical.width() * devicePixelRatio_)),
                       int(std::ceil(logical.height() * devicePixelRatio_)));
    if (picture.size() != pixels || picture.format() != QImage::Format_RGB32) {
        picture = QImage(pixels, QImage::Format_RGB32);
    }
    BoardCanvas canvas(&picture);
    PaintArea(canvas, picture.rect());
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
