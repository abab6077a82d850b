// A drawing surface over a QImage with the pixel rules the board painter relies on: a current pen
// and brush that keep their colours between calls, right and bottom edges exclusive, and a record
// of the rectangles drawn so the window can repaint just those.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QRgb>

#include <array>
#include <vector>

class BoardCanvas {
  public:
    struct Tool {
        QRgb Color;
    };

    // Draws into image, which must be QImage::Format_RGB32, outlive the canvas and keep its size.
    explicit BoardCanvas(QImage* image);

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

    // Everything drawn since the last call, empty when nothing was. Past TouchedRects
    // rectangles it is their bounding rectangle: one repaint of an area that large costs less
    // than many small ones.
    QRegion TakeTouched();
    static constexpr int TouchedRects = 64;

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
    void Touch(int left, int top, int right, int bottom); // right and bottom exclusive, clipped

    QImage* image_;
    int width_, height_;
    qsizetype stride_; // pixels from one row to the next
    QPoint position_;
    // Fixed room, so that drawing allocates nothing; the region is made when it is taken.
    std::array<QRect, TouchedRects> touched_;
    int touchedCount_ = 0;
    struct Edges {
        int left, top, right, bottom; // right and bottom exclusive
    } bounds_{};

    int shapeWidth_ = 0, shapeHeight_ = 0;
    RowCopy copyBox_ = nullptr; // for the shape's width
    std::vector<Row> rows_;
    std::vector<bool> outline_; // per pixel of the box: inside with a neighbour outside
    std::array<Stamp, 2> stamps_;
    int newerStamp_ = 0;
};
