#pragma once
// A check box whose caption wraps onto further lines at the width its place gives it, instead of
// widening the page or the dialog: for lists of long captions (a narrow tab, the reason codes of
// both programs). The caption stays the box's text; the whole box, caption included, takes the
// click.

#include <QCheckBox>

class WrappingCheckBox : public QCheckBox {
public:
    explicit WrappingCheckBox(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    // Where the caption goes in a box of the width (its left, the width left to it).
    int textLeft() const;
    // The caption's rectangle, wrapped at the width.
    QRect textRect(int width) const;
};
