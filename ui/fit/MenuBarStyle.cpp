#include "MenuBarStyle.h"

#include "Desktop.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QWidget>

#include <algorithm>
#include <cmath>

MenuBarStyle::MenuBarStyle(QStyle* base)
    : QProxyStyle(base != nullptr ? base : QStyleFactory::create(QApplication::style()->name())),
      readableCaption_(Desktop::Current() == Desktop::WindowSystem::Windows) {}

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

namespace {

// WCAG 2's relative luminance of a colour, 0 for black to 1 for white.
double Luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// WCAG 2's contrast ratio between two colours, from 1 (the same) to 21 (black and white), and
// its least one for text.
double Contrast(const QColor& one, const QColor& other) {
    const double a = Luminance(one), b = Luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
constexpr double ReadableContrast = 4.5;

} // namespace

// Some styles, Fusion among them, highlight a bar item only while it is pressed, so the item
// that Enter would run stayed unmarked; others, Windows among them, mark a pressed item with a
// thin bevel alone. The bar holds the keyboard focus exactly while it is in keyboard mode: its
// current item is then drawn pressed and in the highlight's colours, as a menu marks its current
// item, which stands out under every style at least as well as its hover. A hovered item keeps
// the style's look.
//
// On Windows the caption reads on the highlight whatever the system's colours: where the
// highlighted text's colour does not reach WCAG's 4.5 : 1 on it, as white on the blue of Wine's
// Light theme (3.1 : 1) does not, the caption is black or white, whichever reads better, and one
// of them always does. The themed windowsvista style draws a pressed item from the theme, light
// under the caption in the highlight's text colour, and leaves the palette out: the item is drawn
// here as the common style draws one, on the highlight.
void MenuBarStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuBarItem && item != nullptr && (item->state & State_Selected) &&
        widget != nullptr && widget->hasFocus()) {
        QStyleOptionMenuItem pressed = *item;
        pressed.state |= State_Sunken;
        const QBrush fill = item->palette.brush(QPalette::Highlight);
        QBrush caption = item->palette.brush(QPalette::HighlightedText);
        if (readableCaption_ && Contrast(caption.color(), fill.color()) < ReadableContrast) {
            const QColor black(Qt::black), white(Qt::white);
            caption.setColor(Contrast(black, fill.color()) > Contrast(white, fill.color()) ? black
                                                                                           : white);
        }
        for (QPalette::ColorRole role : {QPalette::Button, QPalette::Window}) {
            pressed.palette.setBrush(role, fill);
        }
        for (QPalette::ColorRole role :
             {QPalette::ButtonText, QPalette::WindowText, QPalette::HighlightedText}) {
            pressed.palette.setBrush(role, caption);
        }
        painter->fillRect(item->rect, fill);
        if (baseStyle()->name() != QLatin1String("windowsvista")) {
            QProxyStyle::drawControl(element, &pressed, painter, widget);
            return;
        }
        int alignment =
            Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
        if (styleHint(SH_UnderlineShortcut, item, widget, nullptr) == 0) {
            alignment |= Qt::TextHideMnemonic;
        }
        drawItemText(painter, item->rect, alignment, pressed.palette,
                     (item->state & State_Enabled) != 0, item->text, QPalette::ButtonText);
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
