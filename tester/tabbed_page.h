#pragma once
// TfmTabbedPage: a page that holds other pages, one on each tab of PageControl. The main window
// makes one per page group. A tab change chosen by the user first lets the leaving sub-page
// write its controls into the driver (UpdateObject) and then lets the new one read the driver
// (UpdatePage); should the leaving page's UpdateObject fail, the tab stays where it was. The tabs
// wrap onto several rows when they do not fit the width. A page larger than its tab scrolls
// inside it: its sheet (TTabSheet) puts it in a scroll area when first shown, so that only the
// pages the user opens are laid out.

#include "tester/pages.h"

#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <vector>

class QTabWidget;

// The tabs of a QTabWidget in as many rows as the width needs (QTabBar has only one row). It
// shows the tab widget's own tabs and current index; a click selects through the tab widget.
// It is the tabs' place in the Tab chain: Tab gives it the focus, shown on the current tab, and
// Left and Right then select the tab beside.
class TTabRows : public QWidget {
    Q_OBJECT
public:
    explicit TTabRows(QTabWidget* tabs, QWidget* parent = nullptr);

    int rowCount() const;
    QRect tabRect(int index) const;
    int tabAt(const QPoint& pos) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Placed {
        QRect rect;
        int row;
    };
    std::vector<Placed> place(int width) const;
    QSize tabSize(int index) const;

    QTabWidget* tabs_;
};

// A tab sheet: it holds its page, hidden, from the page's making on; its first show puts the
// page in a frameless scroll area that fills the sheet, so that a page larger than the sheet
// scrolls inside it. The scroll area is a container of the sheet's own: it adds no segment to the
// names the settings store (its name starts with "qt_", as Qt's own containers' do).
class TTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TTabSheet(QWidget* parent = nullptr);

    TPage* page() const;
    // Takes the page onto the sheet (once).
    void setPage(TPage* page);
    // The scroll area that shows the page: none until the sheet is first shown.
    QScrollArea* view() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<TPage> page_;
    QScrollArea* view_ = nullptr;
};

class TfmTabbedPage : public TPage {
    Q_OBJECT
public:
    explicit TfmTabbedPage(QWidget* parent = nullptr);

    // Forward to the sub-page on the active tab, if any.
    void UpdatePage() override;
    void UpdateObject() override;

    // Puts the page on a new tab sheet (TTabSheet) and returns the tab's index. The tab shows
    // the page's title, or `caption` when it has none. No update is called while the tabs are
    // built.
    int AddSubPage(TPage* page, const QString& caption);
    // The same for a page made on its sheet: `create` is given the sheet, already on its tab, as
    // the page's parent, so that the page's controls are made in the window's font and nothing
    // of them changes when the window shows.
    int AddSubPage(const std::function<TPage*(QWidget* sheet)>& create, const QString& caption);
    // The sub-page on a tab (nullptr if the index is out of range or the sheet holds no page).
    // Every sheet is a TTabSheet, which holds its page.
    TPage* SubPage(int index) const;
    TPage* ActivePage() const;
    int TabCount() const;
    int TabIndex() const;
    // A tab change made by the program: no UpdateObject or UpdatePage. Out-of-range indexes
    // are ignored.
    void SetTab(int index);

    QTabWidget* PageControl;
    // The rows of tabs shown in place of PageControl's own tab bar.
    TTabRows* TabRows;

private:
    void PageControlChange(int index);

    int FLastIndex = -1;
};
