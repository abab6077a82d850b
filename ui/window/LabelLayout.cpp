#include "LabelLayout.h"

#include <QLabel>

#include <algorithm>

namespace {

const QString LabelFont = QStringLiteral("Times New Roman");
constexpr int LabelPixelSize = 20;
constexpr QPoint CaptionPosition{224, 520};
constexpr QPoint CountPosition{320, 520};
// The window-text colour of the standard light scheme: fixed like the background behind it, so
// that the labels stay legible under a dark desktop theme.
constexpr QRgb LabelText = qRgb(0, 0, 0);

// An empty count takes no room and is not measured: its font is not even looked up before a
// count first shows, which keeps that work out of the start. Fixed at its size, the count's new
// text asks its parent for no new layout, which a tick would otherwise post every time.
// A label's size hint grows to its least size, which the fixed size sets: let go of that first,
// or the count would keep the box of its widest text at its largest zoom.
void FitCount(QLabel* count) {
    count->setMinimumSize(0, 0);
    count->setFixedSize(count->text().isEmpty() ? QSize(0, 0) : count->sizeHint());
}

} // namespace

namespace LabelLayout {

void Style(QLabel* caption, QLabel* count, QRgb background) {
    for (QLabel* label : {caption, count}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, LabelText);
        palette.setColor(QPalette::Window, background);
        label->setPalette(palette);
    }
    // The count's digits are plain text, never looked at for markup.
    count->setTextFormat(Qt::PlainText);
}

void Place(QLabel* caption, QLabel* count, double zoom) {
    const auto zoomed = [zoom](QPoint at) {
        return QPoint(qRound(at.x() * zoom), qRound(at.y() * zoom));
    };
    QFont font(LabelFont);
    font.setPixelSize(std::max(1, qRound(LabelPixelSize * zoom)));
    font.setItalic(true);
    // Where Times New Roman is a name for a serif of its metrics, finding that serif means a
    // search through all the fonts, and each new style or script of the name searches again.
    // The serif is found once; both labels then take it by its own name, which needs no search.
    font.setFamily(QFontInfo(font).family());
    caption->setFont(font);
    caption->move(zoomed(CaptionPosition));
    caption->adjustSize();

    font.setItalic(false);
    count->setFont(font);
    // Right after the caption; further right only where a wider serif makes the caption longer.
    const int captionEnd = caption->x() + caption->fontMetrics().horizontalAdvance(caption->text());
    count->move(std::max(zoomed(CountPosition).x(), captionEnd), caption->y());
    FitCount(count);
    // The caption's box can reach a column into the count's, which the count covers: the count is
    // painted beneath the labels, with the client area, so the caption is masked off there. Else
    // every new count would repaint the caption too.
    const int uncovered = count->x() - caption->x();
    if (uncovered < caption->width()) {
        caption->setMask(QRegion(0, 0, uncovered, caption->height()));
    } else {
        caption->clearMask();
    }
}

// The serif's digits are all as wide as one another (a kerned pair such as 11 is a little
// narrower), so the box changes only with the number of characters: measuring the text lays it
// out anew, which costs more than a tick's drawing, so it happens only then.
void ShowCount(QLabel* count, const QString& text) {
    const bool sameLength = text.size() == count->text().size();
    count->setText(text);
    if (!sameLength) {
        FitCount(count);
    }
}

} // namespace LabelLayout
