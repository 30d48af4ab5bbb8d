#pragma once
// PageScrollArea: the scroll area that shows a page (or a part of a page) larger than its place.
// A QScrollArea moves its view to whichever control takes the focus from the one it holds. When
// the focused control is disabled (an operation's bracket turns off the button just pressed, a
// worker's run turns off its page's controls), Qt hands the focus on to the next control in the
// chain, which may lie outside the view, and the page would scroll away under the pointer. Here
// the focus of a disabled control goes nowhere instead: it is cleared, the view stays where it
// was, and the bracket gives the focus back to the pressed button at its end.

#include <QScrollArea>

class PageScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit PageScrollArea(QWidget* parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
};
