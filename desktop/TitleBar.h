// A double click on the title bar that Qt draws itself, where a Wayland compositor leaves the
// window its title bar (weston, GNOME Shell): Qt 6.4's decorations do nothing with it, where
// every desktop maximises or restores the window.
#pragma once

class QWindow;

namespace Desktop {

// From now on, for as long as window lives. Elsewhere, where the window system or the
// compositor draws the title bar, nothing to do.
void MaximiseOnTitleBarDoubleClick(QWindow* window);

} // namespace Desktop
