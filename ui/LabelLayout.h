// The two labels under the board: the caption "Поколение:" and the generation count after it,
// in Times New Roman (or a serif of the same metrics), black on the sky blue under any theme.
#pragma once

#include <QRgb>

class QLabel;
class QString;

// Their colours, on background.
void StyleLabels(QLabel* caption, QLabel* count, QRgb background);
// Their fonts and places at a zoom of the window.
void PlaceLabels(QLabel* caption, QLabel* count, double zoom);
// The count's text, read out as what it counts, and sized to it.
void ShowCount(const QLabel* caption, QLabel* count, const QString& text);
