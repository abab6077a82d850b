// Key sequences such as "Right Right Space", "Ctrl+Space" or "F10 Right Return": to a widget
// through Qt Test, or to a window on the X server through xdotool, as a keyboard types them.
#pragma once

#include "Processes.h"

#include <QKeySequence>
#include <QTest>
#include <QWidget>

// Presses and releases each key of the sequence on widget.
inline void PressKeys(QWidget* widget, const QString& keys) {
    for (const QString& key : keys.split(' ', Qt::SkipEmptyParts)) {
        const QKeyCombination combination = QKeySequence(key)[0];
        QTest::keyClick(widget, combination.key(), combination.keyboardModifiers());
    }
}

namespace x11 {

// Activates window and types the sequence of X key names into it, delayMs apart (xdotool's own
// 12 unless told), once the window has the focus.
inline void TypeKeys(const QString& window, const QString& keys, int delayMs = 12) {
    support::Run("xdotool", {"windowactivate", "--sync", window});
    support::Run("xdotool",
                 QStringList{"key", "--delay", QString::number(delayMs)} + keys.split(' '));
}

} // namespace x11
