#pragma once
// Where the mouse wheel goes, for every window of the program. A list (combo box), spin box, date
// or time edit or slider takes the wheel only while it has the keyboard focus and the user chose
// it: clicked into it (also when Qt had put the focus there on its own), tabbed into it, or closed
// its list or calendar (an item picked, Escape). The wheel never gives it the focus. Over one the
// user has not chosen, the wheel goes on to the widgets round it as over a label: it scrolls the
// nearest scroll area that can move that way, or does nothing where nothing scrolls. Lists of
// rows, memos and an opened list's window are scroll areas themselves and keep scrolling their
// own content.

class QWidget;

// Installs the routing on the application (once; a later call does nothing). Both programs call
// it right after making the application object, and so does the test main.
void InstallWheelRouting();

// A wheel that scrolls the scroll area showing `content` (its pointer over `content`) moves it by
// the wheel's delta divided by `divisor` pixels (a notch is a delta of 120), within the area's
// range, instead of by the area's own step.
void SetWheelScrollDivisor(QWidget* content, int divisor);
