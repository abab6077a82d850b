// A drawing surface over 32-bit pixels with the pixel rules the board painter relies on: a current
// pen and brush that keep their colours between calls, right and bottom edges exclusive, and
// everything clipped to the pixels it is given.
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

#include <array>
#include <vector>

class BoardCanvas {
  public:
    struct Tool {
        QRgb Color;
    };

    // Draws nowhere until given a target.
    BoardCanvas() = default;
    // Draws into image, which must be QImage::Format_RGB32, outlive the canvas and keep its size.
    explicit BoardCanvas(QImage* image);

    // From now on draws into the pixels of bounds, a rectangle in the canvas's coordinates whose
    // top left pixel is at pixels, each row stride pixels after the one before: a window's own
    // pixels, where a pixel is 0xAARRGGBB and every colour drawn opaque. Nothing outside bounds
    // is touched.
    void SetTarget(QRgb* pixels, qsizetype stride, const QRect& bounds);

    Tool Pen{qRgb(0, 0, 0)};         // outlines and lines, 1 pixel wide
    Tool Brush{qRgb(255, 255, 255)}; // solid fill

    // Outline along x1, x2 - 1, y1 and y2 - 1 with the pen, inside filled with the brush.
    void Rectangle(int x1, int y1, int x2, int y2);
    void MoveTo(int x, int y);
    // A line from the current position up to, not including, (x, y), which becomes current.
    void LineTo(int x, int y);
    // The ellipse inscribed in [x1, x2) x [y1, y2): a 1-pixel pen outline, a brush inside.
    void Ellipse(int x1, int y1, int x2, int y2);
    // The same ellipse, and every other pixel of its box in outside: for a box known to show
    // outside already, the same picture as Ellipse gives, drawn as one copy of the box.
    void EllipseInBox(int x1, int y1, int x2, int y2, QRgb outside);
    // Every pixel of area in color; the pen and brush stay as they are.
    void Fill(const QRect& area, QRgb color);

  private:
    // The pixels of an ellipse's box, kept for the last size drawn because the board draws
    // thousands of discs of one size in two colourings: each row's inside run, and the box
    // painted in the colours last used, so that drawing a disc is one copy per row.
    struct Row {
        int from, to; // [from, to) is inside the ellipse
    };
    struct Stamp {
        QRgb pen, brush, outside;
        std::vector<QRgb> pixels; // the box, row by row
    };
    void ShapeEllipse(int width, int height);
    // Copies rows rows of the box's width from the stamp into the picture.
    using RowCopy = void (*)(const QRgb* from, QRgb* to, int rows, qsizetype stride);
    const Stamp& StampFor(QRgb pen, QRgb brush, QRgb outside);

    void Fill(int y, int x1, int x2, QRgb color); // pixels [x1, x2) of row y, clipped
    void Plot(int x, int y, QRgb color);
    QRgb* At(int x, int y) const { return pixels_ + (y - top_) * stride_ + (x - left_); }

    QRgb* pixels_ = nullptr;                          // the pixel at (left_, top_)
    qsizetype stride_ = 0;                            // pixels from one row to the next
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0; // what may be drawn; right, bottom exclusive
    QPoint position_;

    int shapeWidth_ = 0, shapeHeight_ = 0;
    RowCopy copyBox_ = nullptr; // for the shape's width
    std::vector<Row> rows_;
    std::vector<bool> outline_; // per pixel of the box: inside with a neighbour outside
    std::array<Stamp, 2> stamps_;
    int newerStamp_ = 0;
};
