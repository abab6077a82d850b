// The generation count: a label that holds the count's text, font and box, and lays out its font's
// digits once to draw each new count from that layout, where a plain label lays out and shapes
// its text again at every paint, which costs more than the rest of a tick. It shows the glyphs a
// plain label would, in the same places; text that is not a run of digits it draws the plain
// label's way. It is never shown as a widget of its own: the client area paints it with the
// board, in the same pass and painter, so a new count adds no widget's paint to a tick, and a new
// text, hidden, schedules none. Whoever changes it repaints its box there.
#pragma once

#include <QGlyphRun>
#include <QLabel>

#include <array>

class CountLabel : public QLabel {
  public:
    explicit CountLabel(QWidget* parent = nullptr) : QLabel(parent) { hide(); }

    // Draws the count where its box stands in its parent, with painter in the parent's logical
    // pixels, over the background already there.
    void Paint(QPainter& painter);

  protected:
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
