// Stands in for Qt's Wayland plugin when the connection breaks under both of its threads at once:
// each says so and ends the process with 1, after the game's start has set up what it says.
// Usage: connection_breaks
#include "Desktop.h"

#include <QtGlobal>

#include <barrier>
#include <thread>
#include <unistd.h>

int main() {
    Desktop::SayConnectionBrokeOnce();
    std::barrier together(2);
    const auto notice = [&together] {
        together.arrive_and_wait();
        qWarning("The Wayland connection broke. Did the Wayland compositor die?");
        _exit(1);
    };
    std::thread eventThread(notice);
    notice();
}
