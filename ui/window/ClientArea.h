// The window's client area: owns the off-screen picture that the game draws into and shows it,
// background colour beyond it, and turns a left click on a cell into that cell. Once the board
// is there, it moves the keyboard's cell cursor with the arrow keys, Home, End and the Page keys,
// and chooses its cell with Space or Enter, as a click would. The picture is kept at the screen's
// own pixels, its board drawn by a geometry for that scale, so that it is shown pixel for pixel and
// never stretched. It knows nothing of screen readers: its signals say what happened, for whoever
// tells them.
#pragma once

#include "BoardCursor.h"
#include "painter.h"

#include <QImage>
#include <QWidget>

class ClientArea : public QWidget {
    Q_OBJECT

  public:
    // An area of size logical pixels at a zoom of 1, all background until something is drawn;
    // the cursor's keys work while boardReady holds.
    ClientArea(QSize size, QColor background, const bool& boardReady, QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    const BoardGeometry& Geometry() const { return surface_.Geometry; }
    const BoardCursor& Cursor() const { return cursor_; }
    bool BoardReady() const { return boardReady_; }

    // Cell (c, r)'s disc box, and the cell at a point, in logical pixels of this widget.
    QRect CellRect(int c, int r) const;
    bool CellAt(QPointF logical, int& c, int& r) const;

    // A new picture at devicePixelRatio picture pixels per logical pixel (the screen's) and a
    // zoom that fits a small screen, all background: whoever drew the old one draws the board
    // again.
    void SetScale(double devicePixelRatio, double zoom);

    QSize sizeHint() const override; // the picture's, in logical pixels
    QSize minimumSizeHint() const override { return sizeHint(); }

    // While one lives, the painter draws on this area's picture; when it goes, the area
    // schedules one repaint of what was drawn, not per disc, and says that it drew.
    class Drawing {
      public:
        explicit Drawing(ClientArea& area) : area_(area), binding_(area.surface_) {}
        ~Drawing() {
            area_.UpdatePicture(area_.surface_.Canvas.TakeTouched());
            emit area_.Drawn();
        }
        Drawing(const Drawing&) = delete;
        Drawing& operator=(const Drawing&) = delete;

      private:
        ClientArea& area_;
        SurfaceBinding binding_;
    };

  signals:
    // A left press and release on cell (c, r), both on the client area (a double click makes
    // one click only), or Space or Enter on the cursor's cell.
    void CellChosen(int c, int r);
    // The cursor went to another cell.
    void CursorMoved();
    // Something was drawn: a cell under the cursor may show another state.
    void Drawn();
    // The count key (G) on the board.
    void CountAsked();
    // The row key (R): what the cursor's row holds.
    void RowAsked();
    // The live key (L): how many cells live.
    void LiveAsked();
    // The board has the keyboard.
    void FocusEntered();
    // The first paint is done: what the window can do later waits for it.
    void FirstPainted();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QRect ToDevice(const QRect& logical) const;
    QRect ToLogical(const QRect& device) const;
    void UpdatePicture(const QRegion& device); // schedules a repaint of those picture pixels
    bool BoardKey(int key, Qt::KeyboardModifiers modifiers); // false for a key it does not use
    void ShowCursor(bool shown);

    QSize size_; // logical, at a zoom of 1
    double devicePixelRatio_ = 1, zoom_ = 1;
    QImage picture_;
    BoardSurface surface_; // draws into picture_, declared after it
    QColor background_;
    const bool& boardReady_;
    bool pressed_ = false;
    BoardCursor cursor_;
    bool painted_ = false;
};
