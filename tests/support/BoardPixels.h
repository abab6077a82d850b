// Where the unscaled board's cells stand in the client area, for the suites that look at them or
// click on them.
#pragma once

#include "painter.h"

#include <QPoint>

// The middle of cell (c, r), in client pixels at a scale of 1.
constexpr QPoint CellCentre(int c, int r) {
    return {BoardOrigin + CellSize * c + CellSize / 2, BoardOrigin + CellSize * r + CellSize / 2};
}
