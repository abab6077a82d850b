#include "CountLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>

namespace {

// Every ordered pair of two digits stands next to each other once in this string (a de Bruijn
// sequence), so one layout of it gives the step between any two.
const QString EveryPair = QStringLiteral("001020304050607080911213141516171819223242526272829334353"
                                         "63738394454647484955657585966768697787"
                                         "988990");

// Text laid out as a plain label lays it out: one line in its font, on its device.
struct Line {
    QList<QGlyphRun> runs;
    qreal height; // its ascent and descent, unrounded, as a plain label centres it
};
Line LaidOut(const QString& text, const QLabel& label) {
    QTextLayout layout(text, label.font(), &label);
    QTextOption option(label.alignment());
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    return {layout.glyphRuns(), line.ascent() + line.descent()};
}

} // namespace

void CountLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        layout_ = Layout::None;
    }
    QLabel::changeEvent(event);
}

// The steps are taken from one line of every pair, and then checked against a line of every pair
// the other way round, where each pair stands elsewhere: a font engine that rounds each glyph's
// place from where the line has got to, not from the step, has its counts drawn the plain way.
void CountLabel::LayOutDigits() {
    layout_ = Layout::Plain;
    const Line every = LaidOut(EveryPair, *this);
    lineHeight_ = every.height;
    const QList<QGlyphRun>& runs = every.runs;
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != EveryPair.size()) {
        return; // a font that joins or splits digits
    }
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    const QList<QPointF> positions = runs[0].positions();
    for (qsizetype i = 0; i < EveryPair.size(); ++i) {
        const int digit = EveryPair[i].digitValue();
        glyph_[digit] = glyphs[i];
        if (i + 1 < EveryPair.size()) {
            step_[digit][EveryPair[i + 1].digitValue()] = positions[i + 1].x() - positions[i].x();
        }
    }
    baseline_ = positions[0].y();

    QString reversed = EveryPair;
    std::reverse(reversed.begin(), reversed.end());
    const QList<QGlyphRun> check = LaidOut(reversed, *this).runs;
    if (check.size() != 1 || check[0].positions().size() != reversed.size()) {
        return;
    }
    qreal x = 0; // where a count's first digit stands, as in Arrange
    for (qsizetype i = 0; i < reversed.size(); ++i) {
        if (i > 0) {
            x += step_[reversed[i - 1].digitValue()][reversed[i].digitValue()];
        }
        const QPointF at = check[0].positions()[i];
        if (at.x() != x || at.y() != baseline_ ||
            check[0].glyphIndexes()[i] != glyph_[reversed[i].digitValue()]) {
            return;
        }
    }
    run_.setRawFont(runs[0].rawFont());
    layout_ = Layout::Digits;
}

bool CountLabel::Arrange(const QString& text) {
    if (text.isEmpty() || text.size() > MaxLength) {
        return false;
    }
    for (const QChar ch : text) {
        if (ch < u'0' || ch > u'9') {
            return false;
        }
    }
    if (layout_ == Layout::None) {
        LayOutDigits();
    }
    if (layout_ != Layout::Digits) {
        return false;
    }
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int digit = text[i].digitValue();
        if (i > 0) {
            x += step_[text[i - 1].digitValue()][digit];
        }
        glyphs_[i] = glyph_[digit];
        positions_[i] = QPointF(x, baseline_);
    }
    run_.setRawData(glyphs_.data(), positions_.data(), int(text.size()));
    return true;
}

// A plain label's text at the left of its contents and centred in their height, kept to the box
// as a label's own painting is: a glyph's edge past it would stay when the next count repaints
// the box alone.
void CountLabel::Paint(QPainter& painter) {
    const QRect contents = contentsRect().translated(pos());
    painter.save();
    painter.setClipRect(geometry(), Qt::IntersectClip);
    painter.setPen(palette().color(foregroundRole()));
    if (!isEnabled() || !Arrange(text())) {
        painter.setFont(font());
        style()->drawItemText(&painter, contents,
                              QStyle::visualAlignment(layoutDirection(), alignment()) |
                                  Qt::TextForceLeftToRight,
                              palette(), isEnabled(), text(), foregroundRole());
    } else {
        painter.drawGlyphRun(
            QPointF(contents.x(), contents.y() + (contents.height() - lineHeight_) / 2), run_);
    }
    painter.restore();
}
