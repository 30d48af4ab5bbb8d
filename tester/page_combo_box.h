#pragma once
// The drop-down list of the pages. Qt makes a list's popup window (a list view with its scroll
// bars, about nine widgets) as soon as anything sizes the popup or sets the narrow size policy,
// and a page holds many lists that are seldom opened. This box keeps those settings and applies
// them itself: the narrow size through its size hints, the popup's width when the popup opens.

#include <QComboBox>

class PageComboBox : public QComboBox {
public:
    explicit PageComboBox(QWidget* parent = nullptr);

    // Sized to show `chars` characters of the chosen item whatever the items' length: the size
    // QComboBox::AdjustToMinimumContentsLengthWithIcon with that minimum contents length gives.
    void setNarrow(int chars);
    // The opened list at least `width` pixels wide; fitToItems: as wide as its widest item, in
    // the list's font, plus 10 pixels, measured on the items it holds when it opens.
    void setDropDownMinimumWidth(int width);
    void setDropDownFitToItems();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;

private:
    QSize narrowHint() const;

    int narrowChars_ = 0;
    int dropDownWidth_ = 0;
    bool fitToItems_ = false;
};

// The opened list as wide as its widest item, measured in the list's font, plus 10 pixels.
int ComboItemsWidth(QComboBox* box);
