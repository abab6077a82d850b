// The window's client area: shows the board that the game draws, background colour around it, and
// turns a left click on a cell into that cell. Once the board is there, it moves the keyboard's
// cell cursor with the arrow keys, Home, End and the Page keys, and chooses its cell with Space or
// Enter, as a click would. The board is painted straight into the window's own pixels, from what
// the painter says it shows, only where it changed or the window system asks: no picture of it is
// kept besides. It is drawn at the screen's own pixels, by a geometry for that scale, so that it
// is never stretched. The generation count is painted here too, in its label's box, in the same
// pass as the discs of its tick. It knows nothing of screen readers: its signals say what happened,
// for whoever tells them.
#pragma once

#include "BoardCursor.h"
#include "painter.h"

#include <QImage>
#include <QWidget>

#include <optional>

class CountLabel;

class ClientArea : public QWidget {
    Q_OBJECT

  public:
    // An area of size logical pixels at a zoom of 1, all background until something is drawn;
    // the cursor's keys work while boardReady holds.
    ClientArea(QSize size, QColor background, const bool& boardReady, QWidget* parent = nullptr);

    // What the area shows without the cursor, painted anew, at the screen's pixels; or painted
    // into picture, which keeps its memory when it has the size already.
    QImage Picture() const;
    void PaintPicture(QImage& picture) const;
    const BoardGeometry& Geometry() const { return surface_.Geometry; }
    const BoardCursor& Cursor() const { return cursor_; }
    bool BoardReady() const { return boardReady_; }

    // Cell (c, r)'s disc box, and the cell at a point, in logical pixels of this widget.
    QRect CellRect(int c, int r) const;
    bool CellAt(QPointF logical, int& c, int& r) const;

    // The board at devicePixelRatio of its pixels per logical pixel (the screen's) and a zoom that
    // fits a small screen, all background: whoever drew the old one draws the board again.
    void SetScale(double devicePixelRatio, double zoom);

    // The count that this area paints with the board, in its box; and its repaint, there and
    // where its box was, once it has changed.
    void SetCount(CountLabel* count) { count_ = count; }
    void CountChanged(const QRect& was);

    QSize sizeHint() const override; // the board's and the labels', in logical pixels
    QSize minimumSizeHint() const override { return sizeHint(); }

    // While one lives, the painter draws on this area's board, and a new count's repaint waits
    // for it. When the last goes, the area paints what changed at once, the discs and the count's
    // box in one pass and one flush, not per disc, and says that it drew.
    class Drawing {
      public:
        explicit Drawing(ClientArea& area) : area_(area), binding_(area.surface_) {
            ++area_.drawings_;
        }
        ~Drawing() {
            area_.EndDrawing();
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
    QRect ToLogical(const QRect& device) const;
    void UpdatePicture(const QRegion& device); // schedules a repaint of those board pixels
    void Schedule(const QRegion& logical);     // with the drawing under way, if one is
    void EndDrawing();
    bool PaintIntoStore(QRegion logical);                    // false where Qt must repaint it
    void Paint(QPainter& painter, const QRegion& region);    // region: logical, of this area
    bool BoardKey(int key, Qt::KeyboardModifiers modifiers); // false for a key it does not use
    void ShowCursor(bool shown);
    // The window's own pixels that painter paints on, where this area's pixel (0, 0) is there, as
    // a canvas may draw into them; none where it paints elsewhere or through a transformation.
    struct Target {
        QImage* image;
        QPoint origin;
    };
    std::optional<Target> TargetOf(QPainter& painter) const;
    // Paints the area's pixels of area, background and board, onto canvas.
    void PaintArea(BoardCanvas& canvas, const QRect& area) const;

    QSize size_; // logical, at a zoom of 1
    double devicePixelRatio_ = 1, zoom_ = 1;
    BoardSurface surface_;
    BoardCanvas canvas_; // kept, with the disc it has shaped, for every paint
    QColor background_;
    const bool& boardReady_;
    bool pressed_ = false;
    BoardCursor cursor_;
    CountLabel* count_ = nullptr;
    int drawings_ = 0;
    QRegion pending_; // logical: what the drawings under way changed
    bool painted_ = false;
};
