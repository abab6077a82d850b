// The window's client area: owns the off-screen picture that the game draws into and shows it,
// background colour beyond it, and reports left clicks; once the board is there, the keyboard's
// cell cursor too, which moves with the arrow keys and chooses its cell with Space or Enter.
#pragma once

#include "BoardCursor.h"
#include "painter.h"

#include <QImage>
#include <QWidget>

class ClientArea : public QWidget {
    Q_OBJECT

  public:
    // A picture of size, all background until something is drawn.
    ClientArea(QSize size, QColor background, QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    const BoardCursor& Cursor() const { return cursor_; }
    // From now on the keyboard's cursor moves over the board.
    void EnableCursor() { cursorEnabled_ = true; }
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
    // Space or Enter on the cursor's cell.
    void CellChosen(int c, int r);
    void CursorMoved();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QImage picture_;
    BoardSurface surface_; // draws into picture_, declared after it
    QColor background_;
    bool pressed_ = false;
    BoardCursor cursor_;
    bool cursorEnabled_ = false;

    void ShowCursor(bool shown);
};
