// The generation count: a label that lays out its font's digits once and draws each new count
// from that layout, where a plain label lays out and shapes its text again at every paint, which
// costs more than the rest of a tick. It shows the glyphs a plain label would, in the same places;
// text that is not a run of digits it leaves to the plain label's own painting. It paints the
// background behind its digits itself, its palette's window colour, as the picture there is: a
// new count then repaints the label alone, not the client area under it as well.
#pragma once

#include <QGlyphRun>
#include <QLabel>

#include <array>

class CountLabel : public QLabel {
  public:
    explicit CountLabel(QWidget* parent = nullptr) : QLabel(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    static constexpr int Digits = 10;
    static constexpr int MaxLength = 10; // the digits of a 32-bit count

    void LayOutDigits();
    bool Arrange(const QString& text); // the run for text; false where it is not all digits

    // The font's digits, laid out: each one's glyph, and how far each two apart stand, kerning
    // included. Not laid out until the first count shows, and again after a change of font; or
    // the font's counts are drawn the plain way.
    enum class Layout { None, Digits, Plain };
    Layout layout_ = Layout::None;
    std::array<quint32, Digits> glyph_{};
    std::array<std::array<qreal, Digits>, Digits> step_{};
    qreal baseline_ = 0; // from the top of the text's line
    qreal lineHeight_ = 0;

    // The run of the count shown, over arrays of its own, so that a new count allocates nothing.
    std::array<quint32, MaxLength> glyphs_{};
    std::array<QPointF, MaxLength> positions_{};
    QGlyphRun run_;
};
