#include "tester/tabbed_page.h"

#include "common/guard.h"
#include "driver/untdriver.h"
#include "tester/page_scroll_area.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

// ---- TTabRows ----

TTabRows::TTabRows(QTabWidget* tabs, QWidget* parent) : QWidget(parent), tabs_(tabs)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The rows stand for the hidden bar in the Tab chain, and take the focus as it does: by Tab
    // alone; the arrow keys then move between the tabs.
    setFocusPolicy(Qt::TabFocus);
    // The hidden bar still tells of every change of the current tab, also of those made
    // with the tab widget's signals blocked.
    connect(tabs_->tabBar(), &QTabBar::currentChanged, this, qOverload<>(&QWidget::update));
}

QSize TTabRows::tabSize(int index) const
{
    QStyleOptionTab opt;
    opt.initFrom(this);
    opt.shape = QTabBar::RoundedNorth;
    opt.text = tabs_->tabText(index);
    const QFontMetrics fm = fontMetrics();
    const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this);
    const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opt, this);
    const QSize contents(fm.size(Qt::TextShowMnemonic, opt.text).width() + hframe, fm.height() + vframe);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, contents, this);
}

std::vector<TTabRows::Placed> TTabRows::place(int width) const
{
    const int n = tabs_->count();
    std::vector<QSize> sizes;
    int rowHeight = 0;
    for (int i = 0; i < n; ++i) {
        sizes.push_back(tabSize(i));
        rowHeight = std::max(rowHeight, sizes.back().height());
    }
    std::vector<Placed> placed;
    int x = 0;
    int row = 0;
    for (int i = 0; i < n; ++i) {
        if (x > 0 && x + sizes[i].width() > width) {
            x = 0;
            ++row;
        }
        placed.push_back({QRect(x, row * rowHeight, sizes[i].width(), rowHeight), row});
        x += sizes[i].width();
    }
    return placed;
}

int TTabRows::rowCount() const
{
    const auto placed = place(width());
    return placed.empty() ? 0 : placed.back().row + 1;
}

QRect TTabRows::tabRect(int index) const
{
    const auto placed = place(width());
    return index >= 0 && index < static_cast<int>(placed.size()) ? placed[index].rect : QRect();
}

int TTabRows::tabAt(const QPoint& pos) const
{
    const auto placed = place(width());
    for (size_t i = 0; i < placed.size(); ++i)
        if (placed[i].rect.contains(pos))
            return static_cast<int>(i);
    return -1;
}

int TTabRows::heightForWidth(int width) const
{
    const auto placed = place(width);
    return placed.empty() ? 0 : placed.back().rect.bottom() + 1;
}

QSize TTabRows::sizeHint() const
{
    int width = 0;
    for (int i = 0; i < tabs_->count(); ++i)
        width += tabSize(i).width();
    return QSize(width, heightForWidth(width));
}

QSize TTabRows::minimumSizeHint() const
{
    int width = 0;
    for (int i = 0; i < tabs_->count(); ++i)
        width = std::max(width, tabSize(i).width());
    return QSize(width, heightForWidth(width));
}

void TTabRows::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto placed = place(width());
    const int current = tabs_->currentIndex();
    for (size_t i = 0; i < placed.size(); ++i) {
        QStyleOptionTab opt;
        opt.initFrom(this);
        opt.shape = QTabBar::RoundedNorth;
        opt.rect = placed[i].rect;
        opt.text = tabs_->tabText(static_cast<int>(i));
        const bool first = i == 0 || placed[i - 1].row != placed[i].row;
        const bool last = i + 1 == placed.size() || placed[i + 1].row != placed[i].row;
        opt.position = first && last ? QStyleOptionTab::OnlyOneTab
                       : first       ? QStyleOptionTab::Beginning
                       : last        ? QStyleOptionTab::End
                                     : QStyleOptionTab::Middle;
        if (static_cast<int>(i) == current)
            opt.state |= QStyle::State_Selected;
        else
            opt.state &= ~QStyle::State_Selected;
        // The focus shows on the current tab, as on a tab bar.
        if (static_cast<int>(i) != current || !hasFocus())
            opt.state &= ~QStyle::State_HasFocus;
        style()->drawControl(QStyle::CE_TabBarTab, &opt, &painter, this);
    }
}

void TTabRows::keyPressEvent(QKeyEvent* event)
{
    // Left and Right choose the tab beside the current one, as on a tab bar (no wrapping round).
    if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool back = event->key() == (isRightToLeft() ? Qt::Key_Right : Qt::Key_Left);
    const int index = tabs_->currentIndex() + (back ? -1 : 1);
    if (index >= 0 && index < tabs_->count())
        tabs_->setCurrentIndex(index);
}

void TTabRows::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = tabAt(event->position().toPoint());
    if (index >= 0 && index != tabs_->currentIndex())
        tabs_->setCurrentIndex(index);
}

// ---- TTabSheet ----

TTabSheet::TTabSheet(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void TTabSheet::setPage(TPage* page)
{
    if (page_ || !page)
        return;
    page_ = page;
    // Until the sheet is first shown the page stands directly on it, hidden: its controls exist
    // and keep their names, but nothing of it is laid out.
    if (page->parentWidget() != this)
        page->setParent(this);
    page->hide();
    // A page made on the sheet starts at a child's default size (100 by 30): drawn off-screen
    // before the sheet is first shown (a picture taken of it), its controls would be squeezed
    // to nothing. It gets the size a page made on its own has.
    if (!page->testAttribute(Qt::WA_Resized))
        page->resize(640, 480);
}

TPage* TTabSheet::page() const { return page_; }

QScrollArea* TTabSheet::view() const { return view_; }

void TTabSheet::showEvent(QShowEvent* event)
{
    if (page_ && !view_) {
        view_ = new PageScrollArea(this);
        view_->setObjectName(QStringLiteral("qt_tabsheet_view"));
        view_->setFrameShape(QFrame::NoFrame);
        view_->setWidgetResizable(true);
        layout()->addWidget(view_);
        view_->setWidget(page_);
        view_->show();
        layout()->activate(); // the view fills the sheet now, the page laid out for its size
    }
    QWidget::showEvent(event);
}

// ---- TfmTabbedPage ----

TfmTabbedPage::TfmTabbedPage(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmTabbedPage"));
    setWindowTitle(QStringLiteral("TabbedPage"));
    resize(388, 313);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // QTabBar has one row only: its own bar is hidden and the rows of tabs stand above.
    PageControl->tabBar()->hide();
    // A tab widget hands the focus it gets to its bar; with the bar hidden the focus would go
    // nowhere and Tab would stop there. The tab widget and its bar keep out of the Tab chain,
    // where the rows of tabs stand.
    PageControl->setFocusProxy(nullptr);
    PageControl->setFocusPolicy(Qt::NoFocus);
    PageControl->tabBar()->setFocusPolicy(Qt::NoFocus);
    TabRows = new TTabRows(PageControl, this);
    TabRows->setObjectName(QStringLiteral("TabRows"));
    layout->setSpacing(0);
    layout->addWidget(TabRows);
    layout->addWidget(PageControl, 1);
    connect(PageControl, &QTabWidget::currentChanged, this, guarded(this, &TfmTabbedPage::PageControlChange));
}

TPage* TfmTabbedPage::SubPage(int index) const
{
    QWidget* sheet = PageControl->widget(index);
    if (!sheet)
        return nullptr;
    // Every sheet is made by AddSubPage.
    auto* tabSheet = qobject_cast<TTabSheet*>(sheet);
    return tabSheet ? tabSheet->page() : nullptr;
}

TPage* TfmTabbedPage::ActivePage() const { return SubPage(PageControl->currentIndex()); }

int TfmTabbedPage::TabCount() const { return PageControl->count(); }

int TfmTabbedPage::TabIndex() const { return PageControl->currentIndex(); }

// The driver is held while a page reads or writes it, as in an operation, so that a worker
// thread's step never falls between its property accesses.
void TfmTabbedPage::UpdatePage()
{
    if (TPage* page = ActivePage()) {
        const auto hold = HoldDriver();
        page->UpdatePage();
    }
}

void TfmTabbedPage::UpdateObject()
{
    if (TPage* page = ActivePage()) {
        const auto hold = HoldDriver();
        page->UpdateObject();
    }
}

int TfmTabbedPage::AddSubPage(TPage* page, const QString& caption)
{
    return AddSubPage([page](QWidget*) { return page; }, caption);
}

int TfmTabbedPage::AddSubPage(const std::function<TPage*(QWidget* sheet)>& create, const QString& caption)
{
    QSignalBlocker block(PageControl);
    auto* sheet = new TTabSheet;
    const int index = PageControl->addTab(sheet, caption);
    TPage* page = create(sheet);
    sheet->setPage(page);
    if (page) {
        sheet->setObjectName(page->objectName().isEmpty() ? QStringLiteral("TabSheet")
                                                          : QStringLiteral("ts") + page->objectName());
        if (!page->windowTitle().isEmpty())
            PageControl->setTabText(index, page->windowTitle());
    }
    FLastIndex = PageControl->currentIndex();
    TabRows->updateGeometry();
    TabRows->update();
    return index;
}

void TfmTabbedPage::SetTab(int index)
{
    if (index < 0 || index >= PageControl->count())
        return;
    QSignalBlocker block(PageControl);
    PageControl->setCurrentIndex(index);
    FLastIndex = PageControl->currentIndex();
}

void TfmTabbedPage::PageControlChange(int index)
{
    // QTabWidget tells only after the change: the leaving sub-page is the one last shown.
    const int leaving = FLastIndex;
    if (TPage* old = SubPage(leaving); old && leaving != index) {
        try {
            old->UpdateObject();
        } catch (...) {
            // The change is refused: back to the leaving tab, without events.
            SetTab(leaving);
            throw;
        }
    }
    FLastIndex = index;
    UpdatePage();
}
