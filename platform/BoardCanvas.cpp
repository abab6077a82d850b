#include "BoardCanvas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Copies n pixels in blocks of four, the last block overlapping the one before, so that a disc's
// short rows take a few wide moves instead of a loop with a tail.
void CopyRun(const QRgb* from, QRgb* to, int n) {
    constexpr int Block = 4;
    if (n < Block) {
        std::copy(from, from + n, to);
        return;
    }
    for (int k = 0; k < n - Block; k += Block) {
        std::memcpy(to + k, from + k, sizeof(QRgb) * Block);
    }
    std::memcpy(to + n - Block, from + n - Block, sizeof(QRgb) * Block);
}

// A box's rows of a width known when compiled: each row is a few wide moves, with no loop.
template <int Width> void CopyRows(const QRgb* from, QRgb* to, int rows, qsizetype stride) {
    for (int y = 0; y < rows; ++y, from += Width, to += stride) {
        std::memcpy(to, from, sizeof(QRgb) * Width);
    }
}

// Discs up to this wide, all that a board up to a scale of 3.5 draws, are copied so.
constexpr int WidestFixedBox = 64;

template <int... Widths>
constexpr std::array<void (*)(const QRgb*, QRgb*, int, qsizetype), sizeof...(Widths)>
RowCopies(std::integer_sequence<int, Widths...>) {
    return {&CopyRows<Widths>...};
}

constexpr auto FixedRowCopies = RowCopies(std::make_integer_sequence<int, WidestFixedBox + 1>{});

} // namespace

BoardCanvas::BoardCanvas(QImage* image) {
    Q_ASSERT(image->format() == QImage::Format_RGB32);
    SetTarget(reinterpret_cast<QRgb*>(image->bits()),
              image->bytesPerLine() / qsizetype(sizeof(QRgb)), image->rect());
}

void BoardCanvas::SetTarget(QRgb* pixels, qsizetype stride, const QRect& bounds) {
    pixels_ = pixels;
    stride_ = stride;
    left_ = bounds.left();
    top_ = bounds.top();
    right_ = bounds.left() + bounds.width();
    bottom_ = bounds.top() + bounds.height();
}

void BoardCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1) {
        return;
    }
    Fill(y1, x1, x2, Pen.Color);
    // Only the rows that can be seen: the board's field is drawn clipped to small areas.
    for (int y = std::max(y1 + 1, top_), last = std::min(y2 - 1, bottom_); y < last; ++y) {
        Plot(x1, y, Pen.Color);
        Fill(y, x1 + 1, x2 - 1, Brush.Color);
        Plot(x2 - 1, y, Pen.Color);
    }
    if (y2 - 1 > y1) {
        Fill(y2 - 1, x1, x2, Pen.Color);
    }
}

void BoardCanvas::MoveTo(int x, int y) {
    position_ = QPoint(x, y);
}

void BoardCanvas::LineTo(int x, int y) {
    const QPoint from = position_, to(x, y);
    position_ = to;
    if (from == to) {
        return;
    }
    // The board's lines are straight across or down: drawn as the run that can be seen.
    if (from.y() == to.y()) {
        Fill(from.y(), std::min(from.x(), to.x() + 1), std::max(from.x() + 1, to.x()), Pen.Color);
        return;
    }
    if (from.x() == to.x()) {
        if (from.x() < left_ || from.x() >= right_) {
            return;
        }
        const int first = std::max(std::min(from.y(), to.y() + 1), top_);
        const int end = std::min(std::max(from.y() + 1, to.y()), bottom_);
        if (first >= end) {
            return;
        }
        // Down the column a row at a time: the field's lines cross every area it repaints.
        QRgb* pixel = At(from.x(), first);
        for (int row = first; row < end; ++row, pixel += stride_) {
            *pixel = Pen.Color;
        }
        return;
    }
    // Bresenham, stopping one pixel short of the end.
    const int dx = std::abs(to.x() - from.x()), sx = from.x() < to.x() ? 1 : -1;
    const int dy = -std::abs(to.y() - from.y()), sy = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    QPoint p = from;
    while (p != to) {
        Plot(p.x(), p.y(), Pen.Color);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.rx() += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.ry() += sy;
        }
    }
}

void BoardCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    const int left = std::max(x1, left_), right = std::min(x2, right_);
    const int top = std::max(y1, top_), bottom = std::min(y2, bottom_);
    if (left >= right || top >= bottom) {
        return;
    }
    const int width = x2 - x1;
    ShapeEllipse(width, y2 - y1);
    // Only the inside is copied: what the stamp has outside it does not matter.
    const QRgb* const stamp = StampFor(Pen.Color, Brush.Color, Brush.Color).pixels.data();
    for (int y = top; y < bottom; ++y) {
        const Row row = rows_[y - y1];
        const int from = std::max(x1 + row.from, left), to = std::min(x1 + row.to, right);
        if (from < to) {
            CopyRun(stamp + qsizetype(y - y1) * width + (from - x1), At(from, y), to - from);
        }
    }
}

void BoardCanvas::EllipseInBox(int x1, int y1, int x2, int y2, QRgb outside) {
    const int left = std::max(x1, left_), right = std::min(x2, right_);
    const int top = std::max(y1, top_), bottom = std::min(y2, bottom_);
    if (left >= right || top >= bottom) {
        return;
    }
    const int width = x2 - x1;
    ShapeEllipse(width, y2 - y1);
    const QRgb* stamp = StampFor(Pen.Color, Brush.Color, outside).pixels.data() +
                        qsizetype(top - y1) * width + (left - x1);
    QRgb* pixels = At(left, top);
    const int run = right - left;
    if (run == width && copyBox_ != nullptr) {
        copyBox_(stamp, pixels, bottom - top, stride_);
    } else { // clipped by the picture's edge, or wider than the fixed copies
        for (int y = top; y < bottom; ++y, stamp += width, pixels += stride_) {
            CopyRun(stamp, pixels, run);
        }
    }
}

void BoardCanvas::Fill(const QRect& area, QRgb color) {
    const int last = std::min(area.top() + area.height(), bottom_);
    for (int y = std::max(area.top(), top_); y < last; ++y) {
        Fill(y, area.left(), area.left() + area.width(), color);
    }
}

// A pixel is inside when its centre is inside the ellipse that touches the box's outer edges:
// ((2i + 1 - w) / w)^2 + ((2j + 1 - h) / h)^2 <= 1, in integers. So that thin ellipses still
// reach all four sides, every row keeps at least its middle pixels and the middle rows span the
// whole width; neither changes a round disc. The outline is every inside pixel with a neighbour
// above, below, left or right outside.
void BoardCanvas::ShapeEllipse(int width, int height) {
    if (width == shapeWidth_ && height == shapeHeight_) {
        return;
    }
    shapeWidth_ = width;
    shapeHeight_ = height;
    copyBox_ = width <= WidestFixedBox ? FixedRowCopies[std::size_t(width)] : nullptr;
    const std::int64_t w = width, h = height;
    const auto outside = [w, h](std::int64_t i, std::int64_t j) {
        const std::int64_t dx = 2 * i + 1 - w, dy = 2 * j + 1 - h;
        return dx * dx * h * h + dy * dy * w * w > w * w * h * h;
    };
    rows_.resize(height);
    for (int j = 0; j < height; ++j) {
        const bool middle = j == (height - 1) / 2 || j == height / 2;
        int margin = 0;
        while (!middle && margin < (width - 1) / 2 && outside(margin, j)) {
            ++margin;
        }
        rows_[j] = Row{margin, width - margin};
    }
    const auto inside = [this, height](int i, int j) {
        return j >= 0 && j < height && i >= rows_[j].from && i < rows_[j].to;
    };
    outline_.assign(std::size_t(width) * height, false);
    for (int j = 0; j < height; ++j) {
        for (int i = rows_[j].from; i < rows_[j].to; ++i) {
            outline_[std::size_t(j) * width + i] =
                !inside(i - 1, j) || !inside(i + 1, j) || !inside(i, j - 1) || !inside(i, j + 1);
        }
    }
    for (Stamp& stamp : stamps_) {
        stamp.pixels.clear(); // painted for another size
    }
}

// Of the two stamps, the one in these colours, else the older one repainted in them.
const BoardCanvas::Stamp& BoardCanvas::StampFor(QRgb pen, QRgb brush, QRgb outside) {
    for (int k : {newerStamp_, 1 - newerStamp_}) {
        const Stamp& stamp = stamps_[k];
        if (!stamp.pixels.empty() && stamp.pen == pen && stamp.brush == brush &&
            stamp.outside == outside) {
            newerStamp_ = k;
            return stamp;
        }
    }
    newerStamp_ = 1 - newerStamp_;
    Stamp& stamp = stamps_[newerStamp_];
    stamp.pen = pen;
    stamp.brush = brush;
    stamp.outside = outside;
    stamp.pixels.assign(outline_.size(), outside);
    for (int j = 0; j < shapeHeight_; ++j) {
        for (int i = rows_[j].from; i < rows_[j].to; ++i) {
            const std::size_t k = std::size_t(j) * shapeWidth_ + i;
            stamp.pixels[k] = outline_[k] ? pen : brush;
        }
    }
    return stamp;
}

void BoardCanvas::Fill(int y, int x1, int x2, QRgb color) {
    if (y < top_ || y >= bottom_) {
        return;
    }
    x1 = std::max(x1, left_);
    x2 = std::min(x2, right_);
    if (x1 < x2) {
        std::fill(At(x1, y), At(x2, y), color);
    }
}

void BoardCanvas::Plot(int x, int y, QRgb color) {
    Fill(y, x, x + 1, color);
}
