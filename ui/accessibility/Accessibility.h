// The game as assistive technology meets it: the board a table of its cells with the count on
// it, the menu items named by their words, and an announcer that tells of the board's events.
#pragma once

class TForm1;

namespace Accessibility {

// Before the application is made: the game joins the accessibility bus at its start, so that a
// screen reader started later finds it. Unheard, it sends nothing: Qt's bridge passes no event
// that no one has asked for.
void JoinAtStart();

// Before the window is made: Qt keeps the first interface it makes for a widget, so the game's
// own must be there before any is asked for.
void InstallFactories();

// Once the window is made: its board's events told from now on.
void Announce(TForm1& form);

} // namespace Accessibility
