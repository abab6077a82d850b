#include "BoardGeometry.h"

#include <QtGlobal>

#include <algorithm>

BoardGeometry BoardGeometry::At(double scale) {
    const int pitch = std::max(3, qRound(UnitGeometry.Pitch * scale));
    const int line = std::clamp(qRound(UnitGeometry.Line * scale), 1, (pitch - 1) / 2);
    // Rounded up, a disc could touch the line beyond it: it keeps clear of both.
    const int disc = std::clamp(qRound(UnitGeometry.Disc * scale), 1, pitch - 2 * line);
    return {qRound(UnitGeometry.Origin * scale), pitch, line, disc};
}

bool BoardGeometry::CellAt(int x, int y, int& c, int& r) const {
    x -= Origin;
    y -= Origin;
    if (x <= 0 || x >= BoardCols * Pitch || y <= 0 || y >= BoardRows * Pitch) {
        return false;
    }
    c = x / Pitch;
    r = y / Pitch;
    return true;
}
