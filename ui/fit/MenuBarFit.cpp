#include "MenuBarFit.h"

#include "MenuBarStyle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QtMath>

#include <algorithm>

namespace {

constexpr int SmallestPixelSize = 6; // of the screen's pixels: no smaller is legible
constexpr int PaddingStep = 10;      // per cent

} // namespace

MenuBarFit::MenuBarFit(QMainWindow* window)
    : QObject(window), window_(window), bar_(window->menuBar()) {
    Style();
    connect(new QShortcut(Qt::Key_F10, window), &QShortcut::activated, this,
            &MenuBarFit::EnterKeyboardMode);
    window->installEventFilter(this);
}

void MenuBarFit::Fit(int width, double zoom, double devicePixelRatio) {
    width_ = width;
    zoom_ = zoom;
    devicePixelRatio_ = devicePixelRatio;
    Fit();
}

// The desktop's font or style changed: the bar takes the new style and measures its items again.
bool MenuBarFit::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::StyleChange) {
        Style();
    }
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) &&
        width_ > 0) { // fitted once already, not still being made
        Fit();
    }
    return false;
}

// The bar draws as the application's style does, with keyboard access and narrowable padding.
void MenuBarFit::Style() {
    MenuBarStyle* const previous = style_;
    style_ = new MenuBarStyle;
    style_->setParent(bar_);
    bar_->setStyle(style_);
    delete previous;
}

// A new font has the bar measure its items at once, at the padding it has: only a new padding
// needs them measured again.
int MenuBarFit::WidthAt(int padding) {
    if (padding != style_->Padding()) {
        style_->SetPadding(padding);
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(bar_, &change);
    }
    return bar_->sizeHint().width();
}

// The captions' spaces make the items wide. The items' padding narrows first; only when even no
// padding is too narrow does the bar's font shrink, a pixel at a time, each size with as much
// padding as fits. The drop-downs keep the desktop's font whatever the bar does.
void MenuBarFit::Fit() {
    for (QAction* item : bar_->actions()) {
        if (QMenu* menu = item->menu()) {
            menu->setFont(QApplication::font(menu));
        }
    }
    // The desktop's font is most often a name for a face that fontconfig picks, and finding it
    // means a search through all the fonts, again for the captions' Cyrillic and for each size
    // tried. The face is found once, and the bar takes it by its own name, which needs no search.
    QFont font = QApplication::font(bar_);
    const QFontInfo desktop(font);
    font.setFamily(desktop.family());
    // On a scaled screen a logical pixel is several of the screen's. A small desktop font,
    // zoomed, can fall below the smallest size: tried from there all the same.
    const int smallest = std::max(1, qCeil(SmallestPixelSize / devicePixelRatio_));
    const int largest = std::max(smallest, qRound(desktop.pixelSize() * zoom_));
    for (int size = largest; size >= smallest; --size) {
        // At its own size the desktop's font keeps its size in points: the face found is then
        // the bar's at once, not looked up again for a size in pixels.
        if (size != desktop.pixelSize() || font.pixelSize() > 0) {
            font.setPixelSize(size);
        }
        bar_->setFont(font);
        // At no padding already, the new font's measurement is the bare width: taken first.
        const bool bareFirst = style_->Padding() == 0;
        const int bare = bareFirst ? WidthAt(0) : -1;
        if (bare > width_) {
            continue;
        }
        const int full = WidthAt(100);
        if (full <= width_) {
            return;
        }
        const int narrowest = bareFirst ? bare : WidthAt(0);
        if (narrowest > width_) {
            continue;
        }
        // The bar widens with the padding nearly in proportion: start from where that puts the
        // width, and step down while the bar is still too wide.
        int padding = (width_ - narrowest) * 100 / (full - narrowest) / PaddingStep * PaddingStep;
        while (padding > 0 && WidthAt(padding) > width_) {
            padding -= PaddingStep;
        }
        WidthAt(padding); // stepped down past the last that was measured, or at it already
        return;
    }
}

// Keyboard mode, as a tap of Alt gives it: the bar takes the keys with its first item current.
// The bar knows the tap by its events alone, so F10 hands it those.
void MenuBarFit::EnterKeyboardMode() {
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    for (QKeyEvent* event : {&override, &press, &release}) {
        QCoreApplication::sendEvent(window_, event);
    }
}
