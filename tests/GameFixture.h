// A fresh game window and state for each test. The test delivers the ticks, only while the timer
// runs, as the real timer delivers them; the real one is held so that it adds none of its own.
#pragma once

#include "BoardPixels.h"
#include "ClientArea.h"
#include "Unit1.h"
#include "painter.h"

#include <QLabel>

struct GameFixture {
    GameFixture() {
        InitializeUnit1();
        ClearBoard();
        Generation = 0;
        form = std::make_unique<TForm1>();
        form->Timer1->Hold(true);
    }

    void Tick() {
        if (form->Timer1->Ticking()) {
            form->Timer1Timer();
        }
    }

    // The disc colour of cell (c, r) in the window's picture.
    QRgb Disc(int c, int r) const { return form->Picture().pixel(CellCentre(c, r)); }

    std::unique_ptr<TForm1> form;
};
