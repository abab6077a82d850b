// The window's client area: owns the off-screen picture that the game draws into and shows it,
// background colour beyond it, and reports left clicks.
#pragma once

#include "painter.h"

#include <QImage>
#include <QWidget>

class ClientArea : public QWidget {
    Q_OBJECT

  public:
    // A picture of size, all background until something is drawn.
    ClientArea(QSize size, QColor background, QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    QSize sizeHint() const override; // the picture's
    QSize minimumSizeHint() const override { return sizeHint(); }

    // While one lives, the painter draws on this area's picture; when it goes, the area
    // schedules one repaint of what was drawn, not per disc.
    class Drawing {
      public:
        explicit Drawing(ClientArea& area) : area_(area), binding_(area.surface_) {}
        ~Drawing() { area_.update(area_.surface_.Canvas.TakeTouched()); }
        Drawing(const Drawing&) = delete;
        Drawing& operator=(const Drawing&) = delete;

      private:
        ClientArea& area_;
        SurfaceBinding binding_;
    };

  signals:
    // A left press and release, both on the client area; a double click makes one click only.
    void Clicked(QPoint position);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    QImage picture_;
    BoardSurface surface_; // draws into picture_, declared after it
    QColor background_;
    bool pressed_ = false;
};
