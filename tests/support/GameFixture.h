// A fresh game window and state for each test. The test delivers the ticks, only while the timer
// runs, as the real timer delivers them; the real one runs on, its signal blocked, so that it adds
// none of its own.
#pragma once

#include "Accessibility.h"
#include "BoardPixels.h"
#include "ClientArea.h"
#include "Unit1.h"
#include "painter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <utility>

struct GameFixture {
    GameFixture() {
        // as the game's start does, on a board of dead cells
        InitializeUnit1();
        ClearBoard();
        Accessibility::InstallFactories();
        form = std::make_unique<TForm1>();
        Accessibility::Announce(*form);
        form->Timer1->findChild<QTimer*>()->blockSignals(true);
    }

    void Tick() {
        if (form->Timer1->Ticking()) {
            form->Timer1Timer();
        }
    }

    // The disc colour of cell (c, r) in what the window shows, or in picture, a Picture() taken.
    QRgb Disc(int c, int r) const { return Disc(form->Client->Picture(), c, r); }
    static QRgb Disc(const QImage& picture, int c, int r) {
        return picture.pixel(CellCentre(c, r));
    }

    // Where a client pixel is in the window.
    QPoint InWindow(QPoint at) const { return form->Client->mapTo(form.get(), at); }

    // A click at a client pixel through the shown window, as the window system delivers it: a
    // second left click soon after the first makes a double click.
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) const {
        QTest::mouseClick(form->windowHandle(), button, {}, InWindow(at));
    }

    // A left press and release sent straight to the client area at a client position, fractions
    // and all, as a scaled screen delivers them: position() rounded, the window's and the
    // screen's positions exact. Any number of them in a row are single clicks, and (0, 0) is
    // that pixel, where QTest would take the widget's centre.
    void SendClick(QPointF at) const {
        ClientArea* client = form->Client;
        const QPointF inWindow = at + QPointF(InWindow(QPoint(0, 0)));
        const QPointF global = client->mapToGlobal(at);
        for (auto [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                     std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
            QMouseEvent event(type, at.toPoint(), inWindow, global, Qt::LeftButton, buttons, {});
            QCoreApplication::sendEvent(client, &event);
        }
    }

    std::unique_ptr<TForm1> form;
};
