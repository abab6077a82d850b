/*
 * Draws a menu bar as the application's style does, but with Alt navigation on and the padding
 * around its items scaled to padding_ per cent; TForm1::FitMenuBar sends the bar a StyleChange
 * after changing it, so that the items are measured again.
 */
#include "MenuBarStyle.h"

#include <QApplication>
#include <QStyleFactory>

// A fresh style of the same name, because QProxyStyle takes ownership of its base and the
// application's own must not be handed over.
MenuBarStyle::MenuBarStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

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
        // Whole pixels, rounded down: 5 at 50 per cent gives 2.
        return value * padding_ / 100;
    }
    return value;
}

// Only the width is narrowed: the bar keeps its height.
QSize MenuBarStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                     const QSize& size, const QWidget* widget) const {
    const QSize padded = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type != CT_MenuBarItem || size.isEmpty()) {
        return padded;
    }
    // Contents 100 wide, padded to 116, come to 108 at 50 per cent and to the bare 100 at 0.
    return {size.width() + (padded.width() - size.width()) * padding_ / 100, padded.height()};
}
