#include "CountLabel.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

namespace {

// Every ordered pair of two digits stands next to each other once in this string (a de Bruijn
// sequence), so one layout of it gives the step between any two.
const QString EveryPair = QStringLiteral("001020304050607080911213141516171819223242526272829334353"
                                         "63738394454647484955657585966768697787"
                                         "988990");

} // namespace

void CountLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        laidOut_ = false;
    }
    QLabel::changeEvent(event);
}

// Laid out as a plain label lays out its text: one line in the label's font, on this device.
void CountLabel::LayOutDigits() {
    QTextLayout layout(EveryPair, font(), this);
    QTextOption option(alignment());
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    lineHeight_ = line.ascent() + line.descent();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    laidOut_ = false;
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != EveryPair.size()) {
        return; // a font that joins or splits digits: the plain label's way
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
    font_ = runs[0].rawFont();
    run_.setRawFont(font_);
    laidOut_ = true;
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
    if (!laidOut_) {
        LayOutDigits();
        if (!laidOut_) {
            return false;
        }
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

// A plain label's text at the left of its contents and centred in their height.
void CountLabel::paintEvent(QPaintEvent* event) {
    if (!isEnabled() || !Arrange(text())) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect contents = contentsRect();
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawGlyphRun(
        QPointF(contents.x(), contents.y() + (contents.height() - lineHeight_) / 2), run_);
}
