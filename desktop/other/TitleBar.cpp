#include "TitleBar.h"

namespace Desktop {

void MaximiseOnTitleBarDoubleClick(QWindow* /*window*/) {} // the window system's title bar

} // namespace Desktop
