// The menu bar's style: the application's own look, with the menu bar reachable from the
// keyboard (a tap of Alt, and F10 through the window), the item that the keyboard has reached
// drawn as the style draws a pressed one, in the highlight's colours, and item padding that can
// be narrowed so that the seven wide captions fit the window.
#pragma once

#include <QProxyStyle>

class MenuBarStyle : public QProxyStyle {
    Q_OBJECT

  public:
    // Draws as base does, by default a new instance of the application's current style; takes
    // base over.
    explicit MenuBarStyle(QStyle* base = nullptr);

    // The share of the style's own item padding and spacing that is kept, 0..100 per cent.
    void SetPadding(int percent) { padding_ = percent; }
    int Padding() const { return padding_; }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;

  private:
    int padding_ = 100;
    bool readableCaption_; // the highlighted caption made readable on the highlight: on Windows
};
