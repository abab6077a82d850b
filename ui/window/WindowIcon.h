// The window's icon, in the sizes that the build put in the resources.
#pragma once

class QWidget;

// Only the window manager needs the icon, and decoding it would hold up the first paint: this
// runs once, after it.
void LoadWindowIcon(QWidget* window);
