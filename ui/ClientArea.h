// The window's client area: shows the off-screen picture that the game draws into, background
// colour beyond it, and reports left clicks.
#pragma once

#include <QImage>
#include <QWidget>

class ClientArea : public QWidget {
    Q_OBJECT

  public:
    ClientArea(const QImage* picture, QColor background, QWidget* parent = nullptr);

  signals:
    // A left press and release, both on the client area; a double click makes one click only.
    void Clicked(QPoint position);

  public:
    QSize sizeHint() const override; // the picture's

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    const QImage* picture_;
    QColor background_;
    bool pressed_ = false;
};
