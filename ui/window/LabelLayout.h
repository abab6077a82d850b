// The two labels under the board: the caption "Поколение:" and the generation count after it,
// in Times New Roman (or a serif of the same metrics), black on the sky blue under any theme.
#pragma once

#include <QRgb>

class QLabel;
class QString;

namespace LabelLayout {

// Their colours, on background.
void Style(QLabel* caption, QLabel* count, QRgb background);
// Their fonts and places at a zoom of the window.
void Place(QLabel* caption, QLabel* count, double zoom);
// The count's text, and the count sized to it.
void ShowCount(QLabel* count, const QString& text);

} // namespace LabelLayout
