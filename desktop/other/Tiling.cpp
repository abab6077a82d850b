#include "Tiling.h"

namespace Desktop {

bool Tiled() {
    return false; // no tiling compositor here
}

} // namespace Desktop
