#include "wizard/main_window.h"

#include "common/guard.h"
#include "common/input_gate.h"
#include "common/main_window_close.h"
#include "common/version_info.h"
#include "common/window_placement.h"
#include "platform/special_folders.h"
#include "wizard/controller.h"
#include "wizard/wizard_driver.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace wizard {

namespace {

QFrame* hLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A small house for the Home button.
QIcon homeIcon(const QColor& color)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(4, 16), QPointF(16, 5), QPointF(28, 16)}));
    p.drawPolyline(QPolygonF({QPointF(8, 13), QPointF(8, 27), QPointF(24, 27), QPointF(24, 13)}));
    p.drawRect(QRectF(13.5, 18, 5, 9));
    return QIcon(pm);
}

} // namespace

TfmMain::TfmMain(const WizardOptions& options, const bool* x5Mode, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fmMain"));
    close_ = new MainWindowClose(this);
    auto& c = Controller();
    c.setMainWindow(this);
    c.X5Mode = x5Mode ? *x5Mode : QFileInfo::exists(SpecialFolders::GetProgramFolder() + QStringLiteral("X5.ini"));
    QString title = QStringLiteral("Мастер фискализации ") + GetModuleVersion() + QStringLiteral(" (64-bit)");
    if (c.X5Mode)
        title += QStringLiteral(" [X5]");
    setWindowTitle(title);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    top->setAutoFillBackground(true);
    QPalette tp = top->palette();
    tp.setColor(QPalette::Window, tp.color(QPalette::Base));
    top->setPalette(tp);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(16, 12, 16, 12);
    pnlTop_ = new QLabel(top);
    pnlTop_->setObjectName(QStringLiteral("lblCaption"));
    QFont f = pnlTop_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    pnlTop_->setFont(f);
    topLayout->addWidget(pnlTop_);
    root->addWidget(top);
    root->addWidget(hLine(this));

    pnlSite_ = new QStackedWidget(this);
    pnlSite_->setObjectName(QStringLiteral("pnlSite"));
    root->addWidget(pnlSite_, 1);

    root->addWidget(hLine(this));
    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    bottom->setFixedHeight(66);
    auto* bl = new QHBoxLayout(bottom);
    bl->setContentsMargins(12, 8, 12, 8);
    btnMenu = new QToolButton(bottom);
    btnMenu->setObjectName(QStringLiteral("btnMenu"));
    btnMenu->setToolTip(QStringLiteral("Настройки драйвера"));
    btnMenu->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    btnMenu->setIconSize(QSize(32, 32));
    btnMenu->setAutoRaise(true);
    btnHome = new QToolButton(bottom);
    btnHome->setObjectName(QStringLiteral("btnHome"));
    btnHome->setToolTip(QStringLiteral("Вернуться в начало"));
    btnHome->setIcon(homeIcon(palette().color(QPalette::WindowText)));
    btnHome->setIconSize(QSize(32, 32));
    btnHome->setAutoRaise(true);
    // The tool buttons take no focus, so that the first page's own controls (or Next) get it.
    btnMenu->setFocusPolicy(Qt::NoFocus);
    btnHome->setFocusPolicy(Qt::NoFocus);
    bl->addWidget(btnMenu);
    bl->addWidget(btnHome);
    bl->addStretch(1);
    auto* buttons = new QWidget(bottom);
    buttons->setObjectName(QStringLiteral("pnlButtons"));
    auto* pl = new QHBoxLayout(buttons);
    pl->setContentsMargins(0, 0, 0, 0);
    btnPrev = new QPushButton(QStringLiteral("< Назад"), buttons);
    btnPrev->setObjectName(QStringLiteral("btnPrev"));
    btnNext = new QPushButton(QStringLiteral("Далее >"), buttons);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnNext->setDefault(true);
    for (auto* b : {btnPrev, btnNext})
        b->setMinimumSize(100, 30);
    pl->addWidget(btnPrev);
    pl->addWidget(btnNext);
    bl->addWidget(buttons);
    bl->addStretch(1);
    // Keeps the button panel centred: a matching blank on the right of the two tool buttons.
    auto* balance = new QWidget(bottom);
    balance->setFixedWidth(btnMenu->sizeHint().width() + btnHome->sizeHint().width() + bl->spacing());
    bl->addWidget(balance);
    root->addWidget(bottom);

    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connect(btnPrev, &QPushButton::clicked, this, [this] { btnPrevClick(); });
    connect(btnHome, &QToolButton::clicked, this, [this] { btnHomeClick(); });
    connect(btnMenu, &QToolButton::clicked, this, [this] { btnMenuClick(); });

    lblWait = new QLabel(this);
    lblWait->setObjectName(QStringLiteral("lblWait"));
    lblWait->setWordWrap(true);
    lblWait->setAlignment(Qt::AlignCenter);
    lblWait->setFrameShape(QFrame::StyledPanel);
    lblWait->setAutoFillBackground(true);
    lblWait->setMargin(6);
    QPalette wp = lblWait->palette();
    wp.setColor(QPalette::Window, wp.color(QPalette::ToolTipBase));
    wp.setColor(QPalette::WindowText, wp.color(QPalette::ToolTipText));
    lblWait->setPalette(wp);
    lblWait->hide();
    inputgate::SetNoticePresenter([this](const QString& text) { ShowWait(text); });

    CreatePages(options);
    resize(730, 458);
    // Centred on the screen for the size it opens at (its largest page may need more).
    CentreWindowOnScreen(this);
}

TfmMain::~TfmMain()
{
    inputgate::SetNoticePresenter({});
    // The pages go first (they stop their own listeners), then the driver.
    while (pages_.Count() > 0)
        delete pages_.GetItem(0);
    auto& c = Controller();
    c.CurrentPage = nullptr;
    if (c.mainWindow() == this)
        c.setMainWindow(nullptr);
    FreeDriver();
}

void TfmMain::CreatePages(const WizardOptions& options)
{
    for (const auto& entry : PageList()) {
        if (!entry.create)
            continue;
        TParamPage* page = entry.create(options);
        page->setCaption(QString::fromUtf8(entry.caption));
        page->SetOwner(&pages_);
        pnlSite_->addWidget(page);
    }
    Controller().CurrentPage = pages_.Count() > 0 ? pages_.GetItem(0) : nullptr;
}

TParamPage* TfmMain::ShownPage() const
{
    return index_ >= 0 && index_ < pages_.Count() ? pages_.GetItem(index_) : nullptr;
}

QString TfmMain::CaptionText() const { return pnlTop_->text(); }

void TfmMain::ShowPage(int index)
{
    if (index < 0 || index >= pages_.Count() || index == index_)
        return; // the same page: no show handler runs, so the buttons stay as it left them
    btnNext->setEnabled(true);
    btnPrev->setEnabled(true);
    btnHome->setEnabled(true);
    btnMenu->setEnabled(true);
    TParamPage* page = pages_.GetItem(index);
    // The switch completes before the page's own work, so a failing show handler leaves one
    // page shown, with its caption.
    pnlSite_->setCurrentWidget(page);
    pnlTop_->setText(page->caption());
    index_ = index;
    btnPrev->setEnabled(index != 0);
    btnNext->setFocus();
    // A page just shown takes no key or click in its first moment: an Enter or a click meant for
    // the page before moves nothing on this one.
    inputgate::Presented();
    runGuarded([page] { page->FormShow(); }, this);
}

void TfmMain::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (index_ < 0)
        ShowPage(0);
}

void TfmMain::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    PlaceWait();
}

void TfmMain::ShowWait(const QString& text)
{
    lblWait->setText(text);
    lblWait->setVisible(!text.isEmpty());
    if (text.isEmpty())
        return;
    PlaceWait();
    lblWait->raise();
    lblWait->repaint();
}

void TfmMain::PlaceWait()
{
    // Over the foot of the page, so that the page and its buttons stay where they are.
    const QRect site = pnlSite_->geometry();
    const int width = site.width() - 32;
    const int height = lblWait->heightForWidth(width);
    lblWait->setGeometry(site.left() + 16, site.bottom() - height - 8, width, height);
}

void TfmMain::closeEvent(QCloseEvent* e)
{
    // The pages hear of the close also when it waits for the step under way, which it ends.
    pages_.CloseEvent();
    if (close_->postpone(e))
        return;
    QWidget::closeEvent(e);
}

void TfmMain::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && btnNext->isEnabled()) {
        btnNext->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TfmMain::EnableNext(bool value)
{
    if (btnNext->isEnabled() != value)
        btnNext->setEnabled(value);
}

void TfmMain::EnablePrev(bool value)
{
    if (btnPrev->isEnabled() != value)
        btnPrev->setEnabled(value);
}

void TfmMain::EnableHome(bool value) { btnHome->setEnabled(value); }
void TfmMain::EnableSettings(bool value) { btnMenu->setEnabled(value); }

void TfmMain::Next()
{
    if (btnNext->isEnabled())
        btnNextClick();
}

void TfmMain::Home() { ShowPage(0); }

void TfmMain::btnNextClick()
{
    // A step of the wizard is an operation under way: a click or key meanwhile does nothing.
    const inputgate::Operation operation;
    auto& c = Controller();
    TParamPage* old = c.CurrentPage;
    if (!old)
        return;
    // A page that names no successor stays where it is.
    c.NextPageClass.clear();
    if (!runGuarded([old] { old->Next(); }, this))
        return;
    if (c.NextPageClass.isEmpty())
        return;
    TParamPage* page = pages_.PageByClass(c.NextPageClass);
    const int index = page ? pages_.IndexOf(page) : 0;
    if (index < 0 || index >= pages_.Count())
        return;
    TParamPage* target = pages_.GetItem(index);
    if (target == old)
        return;
    target->PrevPage = old;
    c.CurrentPage = target;
    ShowPage(index);
}

void TfmMain::btnPrevClick()
{
    const inputgate::Operation operation;
    auto& c = Controller();
    TParamPage* cur = c.CurrentPage;
    if (!cur)
        return;
    if (!runGuarded([cur] { cur->Prev(); }, this))
        return;
    int index = cur->PrevPage ? pages_.IndexOf(cur->PrevPage) : 0;
    if (index < 0)
        index = 0;
    c.CurrentPage = pages_.GetItem(index);
    ShowPage(index);
}

void TfmMain::btnHomeClick()
{
    const inputgate::Operation operation;
    auto& c = Controller();
    // A page that refuses to go home keeps the wizard where it is, as a refused Next does.
    if (TParamPage* cur = c.CurrentPage; cur && !runGuarded([cur] { cur->Home(); }, this))
        return;
    c.CurrentPage = pages_.Count() > 0 ? pages_.GetItem(0) : nullptr;
    Home();
}

void TfmMain::btnMenuClick()
{
    const inputgate::Operation operation;
    runGuarded(
        [] {
            auto& d = WizardDriver();
            d.Disconnect();
            d.ShowProperties();
        },
        this);
}

} // namespace wizard
