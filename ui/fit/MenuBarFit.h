// The menu bar on the desktop: styled with MenuBarStyle over whatever style the application has,
// reached from the keyboard by F10 as by a tap of Alt, and fitted so that all its wide items
// stand in the bar, none behind the overflow button. Fitted again when the desktop's font or
// style changes.
#pragma once

#include <QObject>

class MenuBarStyle;
class QMainWindow;
class QMenuBar;

class MenuBarFit : public QObject {
  public:
    // For the bar of window; styles it at once.
    explicit MenuBarFit(QMainWindow* window);

    // Fits the bar into width pixels, its font at most the desktop's times zoom and at least a
    // few of the screen's pixels, devicePixelRatio to a logical one; all three are kept for the
    // fits that changes of the desktop bring.
    void Fit(int width, double zoom, double devicePixelRatio);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Style();
    void Fit();
    int WidthAt(int padding); // the bar's width with that share of the style's padding
    void EnterKeyboardMode();

    QMainWindow* window_;
    QMenuBar* bar_;
    MenuBarStyle* style_ = nullptr;
    int width_ = 0;
    double zoom_ = 1, devicePixelRatio_ = 1;
};
