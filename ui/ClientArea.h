// The window's client area: owns the off-screen picture that the game draws into and shows it,
// background colour beyond it, and reports left clicks; once the board is there, the keyboard's
// cell cursor too, which moves with the arrow keys and chooses its cell with Space or Enter, and
// tells assistive technology of its cell (BoardAccessible) as it moves and as the cell changes.
// The picture is kept at the screen's own pixels, its board drawn by a geometry for that scale,
// so that it is shown pixel for pixel and never stretched.
#pragma once

#include "BoardCursor.h"
#include "painter.h"

#include <QAccessible>
#include <QImage>
#include <QWidget>

#include <optional>

class ClientArea : public QWidget, public QAccessible::ActivationObserver {
    Q_OBJECT

  public:
    // An area of size logical pixels at a zoom of 1, all background until something is drawn.
    ClientArea(QSize size, QColor background, QWidget* parent = nullptr);
    ~ClientArea() override;
    ClientArea(const ClientArea&) = delete;
    ClientArea& operator=(const ClientArea&) = delete;

    const QImage& Picture() const { return picture_; }
    const BoardGeometry& Geometry() const { return surface_.Geometry; }
    const BoardCursor& Cursor() const { return cursor_; }
    // From now on the keyboard's cursor moves over the board, and its cell is told.
    void EnableCursor() { cursorEnabled_ = true; }
    bool CursorEnabled() const { return cursorEnabled_; }
    // The label that shows the generation count: told on the count key (G), and to assistive
    // technology one of the board's children.
    void SetCount(QWidget* count) { count_ = count; }
    QWidget* Count() const { return count_; }

    // Cell (c, r)'s disc box, and the cell at a point, in logical pixels of this widget.
    QRect CellRect(int c, int r) const;
    bool CellAt(QPoint logical, int& c, int& r) const;

    // A new picture at devicePixelRatio picture pixels per logical pixel (the screen's) and a
    // zoom that fits a small screen, all background: whoever drew the old one draws the board
    // again.
    void SetScale(double devicePixelRatio, double zoom);

    // Assistive technology has come or gone.
    void accessibilityActiveChanged(bool active) override { listened_ = active; }

    QSize sizeHint() const override; // the picture's, in logical pixels
    QSize minimumSizeHint() const override { return sizeHint(); }

    // While one lives, the painter draws on this area's picture; when it goes, the area
    // schedules one repaint of what was drawn, not per disc, and tells of the cursor's cell if it
    // changed.
    class Drawing {
      public:
        explicit Drawing(ClientArea& area) : area_(area), binding_(area.surface_) {}
        ~Drawing() {
            area_.UpdatePicture(area_.surface_.Canvas.TakeTouched());
            area_.Describe();
        }
        Drawing(const Drawing&) = delete;
        Drawing& operator=(const Drawing&) = delete;

      private:
        ClientArea& area_;
        SurfaceBinding binding_;
    };

  signals:
    // A left press and release, both on the client area, at a pixel of the picture; a double
    // click makes one click only.
    void Clicked(QPoint pixel);
    // Space or Enter on the cursor's cell.
    void CellChosen(int c, int r);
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
    void ShowCursor(bool shown);
    void Describe();
    void TellCount();
    void Tell(QAccessible::Event type); // about the cursor's cell
    // Whether assistive technology listens: Qt's platform answers, or tells its observers, on a
    // platform with no bridge of its own too.
    bool Listened() const { return listened_ || QAccessible::isActive(); }

    QSize size_; // logical, at a zoom of 1
    double devicePixelRatio_ = 1, zoom_ = 1;
    QImage picture_;
    BoardSurface surface_; // draws into picture_, declared after it
    QColor background_;
    bool pressed_ = false;
    BoardCursor cursor_;
    bool cursorEnabled_ = false;
    struct Described {
        int column, row;
        bool alive;
        friend bool operator==(const Described&, const Described&) = default;
    };
    std::optional<Described> described_; // what was last told, once the cursor is there
    QWidget* count_ = nullptr;
    bool listened_ = false;
    bool painted_ = false;
};
