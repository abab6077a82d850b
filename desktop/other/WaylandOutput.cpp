#include "WaylandOutput.h"

std::optional<WaylandOutput> WaylandOutput::Of(const QScreen& /*screen*/) {
    return std::nullopt; // no compositor here
}
