// Whether a tiling compositor holds the game's window in a tile of its layout: a size that it gives
// the window, which the window takes, where a drag on a floating window's frame only asks.
// Qt 6.4 keeps xdg_toplevel's tiled states to itself, so sway is asked through its IPC, as
// swaymsg asks it, where SWAYSOCK names it; no other compositor is asked.
#pragma once

namespace Desktop {

bool Tiled();

} // namespace Desktop
