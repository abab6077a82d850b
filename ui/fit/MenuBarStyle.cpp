#include "MenuBarStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QWidget>

MenuBarStyle::MenuBarStyle(QStyle* base)
    : QProxyStyle(base != nullptr ? base : QStyleFactory::create(QApplication::style()->name())) {}

int MenuBarStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    if (hint == SH_MenuBar_AltKeyNavigation) {
        return 1;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

int MenuBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    if (metric == PM_MenuBarItemSpacing || metric == PM_MenuBarHMargin) {
        return value * padding_ / 100;
    }
    return value;
}

// Some styles, Fusion among them, highlight a bar item only while it is pressed, so the item
// that Enter would run stayed unmarked; others, Windows among them, mark a pressed item with a
// thin bevel alone. The bar holds the keyboard focus exactly while it is in keyboard mode: its
// current item is then drawn pressed and in the highlight's colours, as a menu marks its current
// item, which stands out under every style at least as well as its hover. A hovered item keeps
// the style's look.
void MenuBarStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuBarItem && item != nullptr && (item->state & State_Selected) &&
        widget != nullptr && widget->hasFocus()) {
        QStyleOptionMenuItem pressed = *item;
        pressed.state |= State_Sunken;
        const QPalette& palette = item->palette;
        for (QPalette::ColorRole fill : {QPalette::Button, QPalette::Window}) {
            pressed.palette.setBrush(fill, palette.brush(QPalette::Highlight));
        }
        for (QPalette::ColorRole text : {QPalette::ButtonText, QPalette::WindowText}) {
            pressed.palette.setBrush(text, palette.brush(QPalette::HighlightedText));
        }
        painter->fillRect(item->rect, palette.brush(QPalette::Highlight));
        QProxyStyle::drawControl(element, &pressed, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

// Only the width is narrowed: the bar keeps its height.
QSize MenuBarStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                     const QSize& size, const QWidget* widget) const {
    const QSize padded = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type != CT_MenuBarItem || size.isEmpty()) {
        return padded;
    }
    return {size.width() + (padded.width() - size.width()) * padding_ / 100, padded.height()};
}
