// The live cells of the game: as the board holds them, or as a picture of the client area shows
// them by the colour of their discs.
#pragma once

#include "BoardPixels.h"
#include "board.h"

#include <QImage>
#include <QList>
#include <QPoint>

#include <set>
#include <utility>

// The board's live cells, column by column and down each column.
inline QList<QPoint> LiveCells() {
    QList<QPoint> live;
    for (int c = 0; c < BoardCols; ++c) {
        for (int r = 0; r < BoardRows; ++r) {
            if (IsAlive(c, r)) {
                live << QPoint(c, r);
            }
        }
    }
    return live;
}

// The cells, by column and row, whose discs show colour in client, a picture of the client area
// from its corner, unscaled.
inline std::set<std::pair<int, int>> CellsShowing(const QImage& client, QRgb colour) {
    std::set<std::pair<int, int>> cells;
    for (int c = 0; c < BoardCols; ++c) {
        for (int r = 0; r < BoardRows; ++r) {
            if (client.pixel(CellCentre(c, r)) == colour) {
                cells.emplace(c, r);
            }
        }
    }
    return cells;
}
