#pragma once
// PageScrollArea: the scroll area that shows a page (or a part of a page) larger than its place.
//
// The view follows the keyboard: a control that takes the focus by Tab or Shift+Tab, from a
// control inside the area or from one outside it (the group's tabs, the result panel), is scrolled
// into view, in every page scroll area it lies in, the innermost first: whole where it fits, else
// from its start. The focus a click or the program gives moves no view.
//
// When the focused control is disabled (an operation's bracket turns off the button just pressed,
// a worker's run turns off its page's controls), Qt hands the focus on to the next control in the
// chain, which may lie outside the view. Here the focus of a disabled control goes nowhere instead:
// it is cleared, the view stays where it was, and the bracket gives the focus back to the pressed
// button at its end.

#include <QScrollArea>

class PageScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit PageScrollArea(QWidget* parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
};
