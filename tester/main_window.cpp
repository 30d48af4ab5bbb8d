#include "tester/main_window.h"

#include "common/dialogs.h"
#include "common/errors.h"
#include "common/guard.h"
#include "common/input_gate.h"
#include "common/lang_utils.h"
#include "common/main_window_close.h"
#include "common/util.h"
#include "common/version_info.h"
#include "common/window_placement.h"
#include "driver/untdriver.h"
#include "platform/com_port.h"
#include "platform/comp_name.h"
#include "tester/about_box.h"
#include "tester/settings_persistence.h"
#include "tester/tabbed_page.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

QString& applicationTitle()
{
    static QString title = QStringLiteral("Quenvald: Driver test");
    return title;
}

// The window whose PagesChanged the notifier calls.
TfmMain* subscriber = nullptr;

constexpr int kListWidth = 165;
constexpr int kListMaxSplitWidth = 200;
// The result panel's three wide boxes show at least this many characters.
constexpr int kInfoMinChars = 24;
constexpr int kListItemHeight = 22;
constexpr int kPasswordMaxLength = 100;

QLineEdit* makeInfoEdit(QWidget* parent, const QString& name, const QString& hint)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setToolTip(hint);
    // Read-only fields have the button face colour.
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    edit->setPalette(pal);
    return edit;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// ---- Application title ----

QString ApplicationTitle() { return applicationTitle(); }

void SetApplicationTitle(const QString& title)
{
    applicationTitle() = title;
    dialogs::setDefaultTitle(title); // boxes without a title of their own carry it
}

// ---- Password box ----

void CheckPasswordText(const QString& text)
{
    CheckIntStr(text, QStringLiteral("Password"));
    StrToInt(text);
}

TPasswordEdit::TPasswordEdit(QWidget* parent) : QLineEdit(parent) { setAcceptDrops(false); }

void TPasswordEdit::checkedPaste()
{
    runGuarded([this] {
        CheckPasswordText(QGuiApplication::clipboard()->text());
        paste();
    });
}

void TPasswordEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        event->accept();
        checkedPaste();
        return;
    }
    const QString text = event->text();
    if (!text.isEmpty()) {
        const QChar c = text.at(0);
        const bool control = c.unicode() < 0x20 || c.unicode() == 0x7f;
        const bool allowed = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
        if (!control && !allowed) {
            event->accept(); // dropped
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

QAction* TPasswordEdit::PasteAction(QMenu* menu)
{
    // Found by its name where the platform gives one, else by the platform's own text.
    const QString text = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String("edit-paste") || action->text().startsWith(text))
            return action;
    return nullptr;
}

QMenu* TPasswordEdit::createCheckedContextMenu()
{
    QMenu* menu = createStandardContextMenu();
    if (QAction* paste = PasteAction(menu)) {
        QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, [this] { checkedPaste(); });
    }
    return menu;
}

void TPasswordEdit::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(createCheckedContextMenu());
    menu->exec(event->globalPos());
}

void TPasswordEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        bool refused = false;
        runGuarded([&] {
            try {
                CheckPasswordText(clipboard->text(QClipboard::Selection));
            } catch (...) {
                refused = true;
                throw;
            }
        });
        if (refused) {
            event->accept();
            return;
        }
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TPasswordEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Another window or a popup taking the focus is no exit from the box.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit exited();
}

// ---- Main window ----

namespace {

// The group list. Its lines begin with blanks (the group's number indented), and the list's search
// by the keys typed would take Space for the start of the next line: blanks alone search for
// nothing here, so that Space leaves the group where it is.
class TGroupList : public QListWidget {
public:
    using QListWidget::QListWidget;

    void keyboardSearch(const QString& search) override
    {
        if (!search.trimmed().isEmpty())
            QListWidget::keyboardSearch(search);
    }
};

// Keeps the page site as tall as the tallest group needs at the site's width, so that choosing
// another group (whose tabs may wrap onto more rows) never makes the window grow.
class SiteHeightKeeper : public QObject {
public:
    SiteHeightKeeper(QWidget* site, const std::vector<TfmTabbedPage*>& groups)
        : QObject(site), site_(site), groups_(groups)
    {
    }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (receiver == site_ && event->type() == QEvent::Resize)
            update();
        return false;
    }

    void update()
    {
        const int width = site_->width();
        int height = 0;
        for (TfmTabbedPage* g : groups_) {
            // The least height at this width (heightForWidth gives the preferred one, which
            // counts every page's preferred height and would make the window taller).
            const int needed = g->hasHeightForWidth() && g->layout() ? g->layout()->totalMinimumHeightForWidth(width)
                                                                     : g->minimumSizeHint().height();
            height = std::max(height, std::max(needed, g->minimumSizeHint().height()));
        }
        if (height != site_->minimumHeight())
            site_->setMinimumHeight(height);
    }

private:
    QWidget* site_;
    const std::vector<TfmTabbedPage*>& groups_;
};

// The result line shows a text longer than its box whole: the box grows by the lines the text
// needs wrapped at word ends (at most kMaxLines), the panel with it, and the text stands there
// wrapped over the box's own. The window keeps its size: the page site above gives up the room. A
// text that fits stands in the line as in every other box of the panel.
class ResultWrap : public QObject {
public:
    static constexpr int kMaxLines = 4;

    // Made once the panel has its height and the box its font.
    ResultWrap(QLineEdit* edit, QWidget* panel)
        : QObject(edit), edit_(edit), panel_(panel), window_(panel->window()), panelHeight_(panel->minimumHeight()),
          boxHeight_(edit->sizeHint().height()), label_(new QLabel(edit))
    {
        label_->setObjectName(QStringLiteral("lblResultWrapped"));
        label_->setTextFormat(Qt::PlainText);
        label_->setWordWrap(true);
        label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label_->setFocusPolicy(Qt::NoFocus);
        label_->setAutoFillBackground(true);
        QPalette pal = label_->palette();
        pal.setColor(QPalette::Window, edit->palette().color(QPalette::Base));
        label_->setPalette(pal);
        label_->hide();
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this] { update(); });
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            update();
        return false;
    }

private:
    // Where the line edit draws its text when it is `height` tall.
    QRect textArea(int height) const
    {
        QStyleOptionFrame option;
        option.initFrom(edit_);
        option.rect = QRect(0, 0, edit_->width(), height);
        option.lineWidth = edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit_);
        const QMargins margins = edit_->textMargins();
        // The line edit's own margins round its text: 2 pixels at the sides, 1 above and below.
        return edit_->style()
            ->subElementRect(QStyle::SE_LineEditContents, &option, edit_)
            .adjusted(margins.left() + 2, margins.top() + 1, -margins.right() - 2, -margins.bottom() - 1);
    }

    void update()
    {
        const QString text = edit_->text();
        const int width = textArea(boxHeight_).width();
        int extra = 0;
        if (!text.isEmpty() && edit_->fontMetrics().horizontalAdvance(text) > width) {
            label_->setText(text);
            const int lineHeight = edit_->fontMetrics().lineSpacing();
            // The window never grows for it: the room the page site can give up is the bound.
            const int shown = std::max(0, edit_->minimumHeight() - boxHeight_);
            const int room = shown + std::max(0, window_->height() - window_->minimumSizeHint().height());
            const int lines = std::clamp((label_->heightForWidth(width) + lineHeight - 1) / lineHeight, 1,
                                         std::min(kMaxLines, 1 + room / lineHeight));
            extra = (lines - 1) * lineHeight;
        }
        if (edit_->minimumHeight() != boxHeight_ + extra) {
            edit_->setFixedHeight(boxHeight_ + extra);
            panel_->setFixedHeight(panelHeight_ + extra);
        }
        if (extra > 0)
            label_->setGeometry(textArea(boxHeight_ + extra));
        label_->setVisible(extra > 0);
    }

    QLineEdit* edit_;
    QWidget* panel_;
    QWidget* window_;
    int panelHeight_;
    int boxHeight_;
    QLabel* label_;
};

} // namespace

TfmMain::TfmMain(const TPageGroupTable& groups, QWidget* parent) : QWidget(parent), TBaseForm(this)
{
    FClose = new MainWindowClose(this);
    buildForm();
    FormCreate(groups);
}

TfmMain::~TfmMain()
{
    {
        // This window and the windows it owns, which save as they close, write the settings
        // file once.
        settings::SaveTogether together;
        runGuarded([this] { SaveParams(); });
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isWindow())
                delete w;
        runGuarded([&together] { together.commit(); });
    }
    if (subscriber == this) {
        PageNotifier().setOnChange({});
        setGuardListener({});
        setDriverCreatedHook({});
        inputgate::SetNoticePresenter({});
        subscriber = nullptr;
    }
    FPage = nullptr;
    FGroups.clear();
    FPages.reset();
    FreeDriver();
}

void TfmMain::buildForm()
{
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Тест драйвера"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // A compact font for the window and every page in it, so that each page fits its tab on a
    // 1024 by 768 screen: a condensed face where the system has one, at 8 points.
    QFont compact = font();
    compact.setFamilies({QStringLiteral("DejaVu Sans Condensed"), compact.family()});
    compact.setPointSizeF(std::min(compact.pointSizeF(), 8.0));
    setFont(compact);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Menu.
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    QMenu* miFile = MainMenu->addMenu(QStringLiteral("Файл"));
    miFile->setObjectName(QStringLiteral("miFile"));
    miShowProperties = miFile->addAction(QStringLiteral("Свойства драйвера..."));
    miShowProperties->setObjectName(QStringLiteral("miShowProperties"));
    miFile->addSeparator();
    miExit = miFile->addAction(QStringLiteral("В&ыход"));
    miExit->setObjectName(QStringLiteral("miExit"));
    QMenu* miLanguage = MainMenu->addMenu(QStringLiteral("Язык"));
    miLanguage->setObjectName(QStringLiteral("miLanguage"));
    miRussian = miLanguage->addAction(QStringLiteral("Русский"));
    miRussian->setObjectName(QStringLiteral("miRussian"));
    miRussian->setCheckable(true);
    miRussian->setChecked(true);
    miEnglish = miLanguage->addAction(QStringLiteral("English"));
    miEnglish->setObjectName(QStringLiteral("miEnglish"));
    miEnglish->setCheckable(true);
    QMenu* miHelp = MainMenu->addMenu(QStringLiteral("Справка"));
    miHelp->setObjectName(QStringLiteral("miHelp"));
    miAbout = miHelp->addAction(QStringLiteral("О программе..."));
    miAbout->setObjectName(QStringLiteral("miAbout"));
    root->setMenuBar(MainMenu);

    // Banner: 41 pixels, the program's colour, its picture at the right end.
    pnlBanner = new QWidget(this);
    pnlBanner->setObjectName(QStringLiteral("pnlBanner"));
    pnlBanner->setFixedHeight(41);
    pnlBanner->setAutoFillBackground(true);
    QPalette bannerPal = pnlBanner->palette();
    bannerPal.setColor(QPalette::Window, QColor(0, 124, 176));
    pnlBanner->setPalette(bannerPal);
    auto* bannerLayout = new QHBoxLayout(pnlBanner);
    bannerLayout->setContentsMargins(8, 0, 12, 0);
    bannerLayout->addStretch(1);
    auto* imgBanner = new QLabel(QStringLiteral("QUENVALD"), pnlBanner);
    imgBanner->setObjectName(QStringLiteral("imgBanner"));
    QFont bannerFont = imgBanner->font();
    bannerFont.setBold(true);
    bannerFont.setPointSize(bannerFont.pointSize() + 5);
    bannerFont.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    imgBanner->setFont(bannerFont);
    imgBanner->setStyleSheet(QStringLiteral("color: white;"));
    bannerLayout->addWidget(imgBanner);
    root->addWidget(pnlBanner);

    // The group list, the splitter and the page site.
    pnlMain = new QSplitter(Qt::Horizontal, this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setChildrenCollapsible(false);
    pnlMain->setOpaqueResize(true);
    ListBox = new TGroupList(pnlMain);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setUniformItemSizes(true);
    // Never so narrow that a line loses its number and the start of its group's name.
    ListBox->setMinimumWidth(ListBox->fontMetrics().horizontalAdvance(QStringLiteral("  00. ")) +
                             8 * ListBox->fontMetrics().averageCharWidth() + 2 * ListBox->frameWidth());
    ListBox->setMaximumWidth(kListWidth);
    pnlSite = new QWidget(pnlMain);
    pnlSite->setObjectName(QStringLiteral("pnlSite"));
    // No fixed minimum width: a page that needs more room than the site has scrolls inside its
    // tab sheet (TfmTabbedPage), so no page widens the window.
    auto* siteLayout = new QVBoxLayout(pnlSite);
    siteLayout->setContentsMargins(0, 0, 0, 0);
    FSiteKeeper = new SiteHeightKeeper(pnlSite, FGroups);
    pnlSite->installEventFilter(FSiteKeeper);
    pnlMain->addWidget(ListBox);
    pnlMain->addWidget(pnlSite);
    pnlMain->setStretchFactor(0, 0);
    pnlMain->setStretchFactor(1, 1);
    pnlMain->handle(1)->setObjectName(QStringLiteral("Splitter"));
    pnlMain->setSizes({kListWidth, 745 - kListWidth});
    root->addWidget(pnlMain, 1);

    // The result panel.
    pnlInfo = new QWidget(this);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    pnlInfo->setFixedHeight(86);
    auto* grid = new QGridLayout(pnlInfo);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    edtResult = makeInfoEdit(pnlInfo, QStringLiteral("edtResult"), QStringLiteral("Передано"));
    edtInput = makeInfoEdit(pnlInfo, QStringLiteral("edtInput"), QStringLiteral("Передано"));
    edtOutput = makeInfoEdit(pnlInfo, QStringLiteral("edtOutput"), QStringLiteral("Принято"));
    edtPassword = new TPasswordEdit(pnlInfo);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setMaxLength(kPasswordMaxLength);
    edtPassword->setToolTip(QStringLiteral("Передано"));
    // The driver's password, shown in clear as the result panel shows it; the driver keeps it, the
    // settings never do.
    settings::setNoPersist(edtPassword);
    edtTime = makeInfoEdit(pnlInfo, QStringLiteral("edtTime"), QStringLiteral("Передано"));
    edtOperator = makeInfoEdit(pnlInfo, QStringLiteral("edtOperator"), QStringLiteral("Передано"));
    btnProperties = new QPushButton(QStringLiteral("Настройка свойств"), pnlInfo);
    btnProperties->setObjectName(QStringLiteral("btnProperties"));
    btnClose = new QPushButton(QStringLiteral("Закрыть"), pnlInfo);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    // The first row stands at the top of its line when the result wraps onto more lines
    // (ResultWrap): its labels as tall as a box, so that their text stays level with the boxes'.
    const auto firstRowLabel = [this](const QString& name, const QString& text, QWidget* buddy) {
        QLabel* label = makeLabel(pnlInfo, name, text, buddy);
        label->setFixedHeight(edtResult->sizeHint().height());
        return label;
    };
    grid->addWidget(firstRowLabel(QStringLiteral("lblResult"), QStringLiteral("Результат:"), edtResult), 0, 0,
                    Qt::AlignTop);
    grid->addWidget(edtResult, 0, 1);
    grid->addWidget(makeLabel(pnlInfo, QStringLiteral("lblInput"), QStringLiteral("Передано:"), edtInput), 1, 0);
    grid->addWidget(edtInput, 1, 1);
    grid->addWidget(makeLabel(pnlInfo, QStringLiteral("lblOutput"), QStringLiteral("Принято:"), edtOutput), 2, 0);
    grid->addWidget(edtOutput, 2, 1);
    grid->addWidget(firstRowLabel(QStringLiteral("lblPassword"), QStringLiteral("Пароль:"), edtPassword), 0, 2,
                    Qt::AlignTop);
    grid->addWidget(edtPassword, 0, 3, Qt::AlignTop);
    grid->addWidget(makeLabel(pnlInfo, QStringLiteral("lblTime"), QStringLiteral("Время:"), edtTime), 1, 2);
    grid->addWidget(edtTime, 1, 3);
    grid->addWidget(makeLabel(pnlInfo, QStringLiteral("lblOperator"), QStringLiteral("Оператор:"), edtOperator), 2, 2);
    grid->addWidget(edtOperator, 2, 3);
    grid->addWidget(btnProperties, 0, 4, Qt::AlignTop);
    grid->addWidget(btnClose, 1, 4);
    grid->setColumnStretch(1, 1);
    for (QLineEdit* e : {static_cast<QLineEdit*>(edtPassword), edtTime, edtOperator})
        e->setFixedWidth(90);
    // The bytes and the result keep a readable width however narrow the window is made.
    for (QLineEdit* e : {edtResult, edtInput, edtOutput})
        e->setMinimumWidth(kInfoMinChars * e->fontMetrics().averageCharWidth());
    root->addWidget(pnlInfo);
    // A long result (a document left open and the button that cancels it) stands whole.
    new ResultWrap(edtResult, pnlInfo);

    // Client area 745 by 510 below the menu bar, centred on the screen (again for the size it
    // is shown at, when no stored place is taken).
    resize(745, 510 + MainMenu->sizeHint().height());
    CentreWindowOnScreen(this);

    // Handlers.
    connect(ListBox, &QListWidget::currentRowChanged, this, guarded(this, &TfmMain::ListBoxClick));
    connectClick(btnProperties, this, &TfmMain::btnPropertiesClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(miExit, &QAction::triggered, this, &QWidget::close);
    connect(miShowProperties, &QAction::triggered, this, guarded(this, &TfmMain::miShowPropertiesClick));
    connect(miRussian, &QAction::triggered, this, guarded(this, &TfmMain::miRussianClick));
    connect(miEnglish, &QAction::triggered, this, guarded(this, &TfmMain::miEnglishClick));
    connect(miAbout, &QAction::triggered, this, guarded(this, &TfmMain::miAboutClick));
    // Only the user's edits reach the driver; text set by the program does not.
    connect(edtPassword, &QLineEdit::textEdited, this, guarded(this, &TfmMain::edtPasswordChange));
    connect(edtPassword, &TPasswordEdit::exited, this, guarded(this, &TfmMain::edtPasswordExit));
    connect(pnlMain, &QSplitter::splitterMoved, this, [this] { UpdateListBox(); });
}

void TfmMain::FormCreate(const TPageGroupTable& groups)
{
    // A failing step ends the creation here; the window opens with what was done.
    runGuarded([&] {
        FPages = std::make_unique<TPages>();
        subscriber = this;
        PageNotifier().setOnChange([this](TPageNotifier* sender, TChangeType change) { PagesChanged(sender, change); });
        setGuardListener({[this] {
                              // A refusal the last operation left to a handler that never took it
                              // is no refusal of this one.
                              FRefusalPending = false;
                              return kelvane::ThreadAnsweredCalls();
                          },
                          [this](uint64_t entered, QObject* receiver, const QString& message) {
                              ShowRefusal(entered, qobject_cast<TPage*>(receiver) != nullptr, message);
                          }});
        setDriverCreatedHook([this](TDriver& d) { PasswordToNewDriver(d); });
        // What an operation waits for (a printer still at an earlier print) stands in the result
        // line while it waits; the operation's result replaces it.
        inputgate::SetNoticePresenter([this](const QString& text) {
            edtResult->setText(text);
            edtResult->setCursorPosition(0);
        });
        CreatePages(groups);
        InitializePages();
        LoadParams();
        // The password box checks every paste itself (TPasswordEdit).
        SetApplicationTitle(windowTitle() + QStringLiteral(" кассовой техники"));
        UpdateCaption();
        UpdateLanguage();
        edtPassword->setText(QString::number(Driver().Password()));
    });
    if (!FPages)
        FPages = std::make_unique<TPages>();
}

void TfmMain::CreatePages(const TPageGroupTable& groups)
{
    for (const TPageGroup& group : groups) {
        TfmTabbedPage* page = AddTabbedPage(group.name);
        for (const TPageEntry& entry : group.pages)
            AddTabItem(page, entry.cls, entry.caption);
    }
    // The Tab chain runs in the order the controls were made, and the pages are made after the
    // result panel: the list goes after "Закрыть", so that Tab goes from the list through the
    // shown page to the panel and round to the list again.
    QWidget::setTabOrder(btnClose, ListBox);
    // The window opens with the focus on the list, where the chain begins.
    ListBox->setFocus();
    // The list keeps its width of the form; the splitter may widen it.
    pnlMain->setSizes({kListWidth, this->width() - kListWidth});
}

TfmTabbedPage* TfmMain::AddTabbedPage(const QString& name)
{
    auto* page = new TfmTabbedPage(pnlSite);
    const int number = ListBox->count();
    // The first group page keeps the form's name; the others are numbered as the platform does.
    page->setObjectName(number == 0 ? QStringLiteral("fmTabbedPage") : QStringLiteral("fmTabbedPage_%1").arg(number));
    page->SetOwner(FPages.get());
    page->hide();
    pnlSite->layout()->addWidget(page);
    const QSignalBlocker block(ListBox);
    auto* item = new QListWidgetItem(QStringLiteral("  %1. %2").arg(number + 1, 2, 10, QLatin1Char('0')).arg(name));
    item->setSizeHint(QSize(0, kListItemHeight));
    ListBox->addItem(item);
    FGroups.push_back(page);
    return page;
}

void TfmMain::AddTabItem(TfmTabbedPage* group, const TPageClass& cls, const QString& caption)
{
    if (!group || !cls)
        return;
    TPage* page = nullptr;
    const int index = group->AddSubPage([&](QWidget* sheet) { return page = cls.create(sheet); }, caption);
    // A tab sheet made at run time has no name of its own.
    if (QWidget* sheet = group->PageControl->widget(index))
        sheet->setObjectName(QString());
    if (page)
        page->SetOwner(FPages.get());
}

void TfmMain::InitializePages()
{
    for (int i = 0; i < FPages->Count(); ++i)
        FPages->Items(i)->Initialize();
}

TfmTabbedPage* TfmMain::GroupPage(int index) const
{
    if (index < 0 || index >= int(FGroups.size()))
        return nullptr;
    return FGroups[size_t(index)];
}

int TfmMain::GroupCount() const { return int(FGroups.size()); }

// ---- Caption ----

QString TfmMain::GetDefCaption()
{
    return QStringLiteral("Тест драйвера кассовой техники ") + GetFileVersionInfoStr() + QStringLiteral(" (64-bit)");
}

QString TfmMain::ConnectionSuffix(int connectionType, int comNumber, int baudRate, const QString& computerName,
                                  const QString& ipAddress, int tcpPort)
{
    switch (connectionType) {
    case 0: return QStringLiteral(" [Serial: COM%1 Baudrate %2]").arg(comNumber).arg(ComPort::IntToBaudRate(baudRate));
    case 1:
    case 2:
        return QStringLiteral(" [DCOM:%1 COM%2 Baudrate %3]")
            .arg(computerName)
            .arg(comNumber)
            .arg(ComPort::IntToBaudRate(baudRate));
    case 6: return QStringLiteral(" [TCP: %1: %2]").arg(ipAddress).arg(tcpPort);
    default: return {};
    }
}

void TfmMain::UpdateCaption()
{
    TDriver& d = Driver();
    const int type = d.ConnectionType();
    QString suffix;
    // The properties are read in the order the caption shows them (not in the unspecified
    // order of a call's arguments).
    switch (type) {
    case 0: {
        const int comNumber = d.ComNumber();
        const int baudRate = d.BaudRate();
        suffix = ConnectionSuffix(type, comNumber, baudRate, {}, {}, 0);
        break;
    }
    case 1:
    case 2: {
        const QString computerName = d.ComputerName();
        const int comNumber = d.ComNumber();
        const int baudRate = d.BaudRate();
        suffix = ConnectionSuffix(type, comNumber, baudRate, computerName, {}, 0);
        break;
    }
    case 6: {
        const QString ipAddress = d.IPAddress();
        const int tcpPort = d.TCPPort();
        suffix = ConnectionSuffix(type, 0, 0, {}, ipAddress, tcpPort);
        break;
    }
    default: break;
    }
    setWindowTitle(GetDefCaption() + suffix);
}

void TfmMain::UpdateLanguage()
{
    const bool english = GetLanguage() == QLatin1String("EN");
    miEnglish->setChecked(english);
    miRussian->setChecked(!english);
}

// ---- Pages ----

void TfmMain::ShowPage(TPage* page, const QString& /*name*/)
{
    if (page == FPage)
        return;
    if (FPage)
        FPage->UpdateObject();
    if (page) {
        page->show();
        page->UpdatePage();
    }
    if (FPage)
        FPage->hide();
    FPage = page;
    UpdateListBox();
}

void TfmMain::FitToScreen()
{
    const QScreen* screen = QGuiApplication::screenAt(frameGeometry().center());
    if (!screen)
        screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins m = WindowFrameMargins(this);
    // pos() is the frame's top-left corner, size() the client area's.
    const QRect frame(pos(), size().grownBy(m));
    const QRect fitted = FitFrameToArea(frame, screen->availableGeometry());
    if (fitted.size() != frame.size())
        resize(fitted.size().shrunkBy(m));
    if (fitted.topLeft() != pos())
        move(fitted.topLeft());
}

bool TfmMain::SplitterCanResize(int newWidth) const { return newWidth <= kListMaxSplitWidth; }

void TfmMain::UpdateListBox()
{
    if (!FPage)
        return;
    int limit = std::max(ListBox->minimumWidth(), width() - FPage->minimumWidth() - 20);
    // The splitter never makes the list wider than it accepts.
    if (!SplitterCanResize(limit))
        limit = kListMaxSplitWidth;
    ListBox->setMaximumWidth(limit);
}

void TfmMain::showEvent(QShowEvent* event)
{
    static_cast<SiteHeightKeeper*>(FSiteKeeper)->update();
    QWidget::showEvent(event);
    if (FCentreOnShow && !event->spontaneous() && !isMaximized()) {
        FCentreOnShow = false;
        CentreWindowOnScreen(this);
    }
    FitToScreen();
}

void TfmMain::closeEvent(QCloseEvent* event)
{
    if (FClose->postpone(event))
        return;
    QWidget::closeEvent(event);
}

void TfmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateListBox();
}

void TfmMain::keyPressEvent(QKeyEvent* event)
{
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // A push or tool button: Enter toggles no check box or radio button.
    QAbstractButton* button = qobject_cast<QPushButton*>(focusWidget());
    if (!button)
        button = qobject_cast<QToolButton*>(focusWidget());
    if (!enter || !button) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // One press, one click, as with Space: a held key repeats nothing.
    if (!event->isAutoRepeat())
        button->click();
}

int TfmMain::GetTabIndex() const
{
    const int row = ListBox->currentRow();
    if (ListBox->count() == 0 || row < 0)
        return 0;
    const TfmTabbedPage* group = GroupPage(row);
    if (!group)
        return 0;
    return group->TabIndex();
}

void TfmMain::SetTab(int index)
{
    TfmTabbedPage* group = GroupPage(ListBox->currentRow());
    if (group && index >= 0 && index < group->TabCount())
        group->SetTab(index);
}

void TfmMain::ListBoxClick()
{
    const int row = ListBox->currentRow();
    ShowPage(GroupPage(row), row >= 0 ? ListBox->item(row)->text() : QString());
}

// ---- The result panel ----

void TfmMain::PagesChanged(TPageNotifier* sender, TChangeType change)
{
    try {
        if (change == ctStart) {
            FRefusalPending = false;
            for (QLineEdit* e : {edtInput, edtOutput, edtResult, edtTime, edtOperator})
                e->clear();
            // Paint the emptied panel before the driver call. The operation is under way: the
            // user's input meanwhile is dropped (common/input_gate.h), so a second click cannot
            // start the same operation inside this one, nor after it.
            pnlInfo->repaint();
            QCoreApplication::processEvents();
        } else {
            const qint64 elapsed = sender ? qint64(sender->Elapsed().count()) : 0;
            const QString time = QString::number(elapsed) + QLatin1Char(' ') + GetRes("мс");
            // The answer the operation kept for the panel, else the driver's last one.
            const std::optional<TCallResult> kept = sender ? sender->TakeKeptResult() : std::nullopt;
            if (!kept && sender && !sender->DriverCalled()) {
                // No call answered in the operation: nothing of an earlier call is shown. The
                // message of a refusal that ends it comes with the guard (ShowRefusal).
                for (QLineEdit* e : {edtInput, edtOutput, edtResult, edtOperator})
                    e->clear();
                edtTime->setText(time);
                FRefusalPending = sender->EndsByException();
                UpdateCaption();
                return;
            }
            TDriver& d = Driver();
            const int code = kept ? kept->code : d.ResultCode();
            const QString description = kept ? kept->description : d.ResultCodeDescription();
            const QString input = kept ? kept->input : d.ECRInput();
            const QString output = kept ? kept->output : d.ECROutput();
            // The frames and the operator of an exchange of this operation only: calls that
            // exchanged nothing with the register (the component's own methods, its receipt
            // database refusing a print while the printer is busy) leave the driver showing an
            // earlier exchange's.
            const bool own = kept || !sender || sender->Exchanged();
            edtInput->setText(own ? input : QString());
            edtOutput->setText(own ? output : QString());
            edtResult->setText(QStringLiteral("(%1) %2").arg(code).arg(description));
            // Long frames show from their first byte.
            for (QLineEdit* e : {edtInput, edtOutput, edtResult})
                e->setCursorPosition(0);
            edtTime->setText(time);
            const int32_t operatorNumber = d.OperatorNumber();
            edtOperator->setText(own ? QString::number(operatorNumber) : QString());
            // A refusal that ends the operation after answers of success takes the result line
            // (ShowRefusal): the panel must not read as a success behind its box.
            FRefusalPending = sender && sender->EndsByException() && code == 0;
            UpdateCaption();
        }
    } catch (...) {
        // The panel stays as far as it was filled.
    }
}

void TfmMain::ShowRefusal(uint64_t callsAtStart, bool pageHandler, const QString& message)
{
    const bool endsOperation = std::exchange(FRefusalPending, false);
    if (message.isEmpty())
        return;
    // Else only a page's handler that refused before its bracket, having called the driver not at
    // all itself, shows its refusal; any other refusal is its message box alone.
    if (!endsOperation && (!pageHandler || kelvane::ThreadAnsweredCalls() != callsAtStart))
        return;
    for (QLineEdit* e : {edtInput, edtOutput, edtOperator})
        e->clear();
    // A refusal before the bracket: nothing of the earlier operation stays, its time neither.
    if (!endsOperation)
        edtTime->clear();
    edtResult->setText(message);
    edtResult->setCursorPosition(0);
}

// ---- Handlers ----

void TfmMain::ShowDriverProperties()
{
    Driver().ShowProperties();
    edtPassword->setText(QString::number(Driver().Password()));
    UpdateCaption();
}

void TfmMain::btnPropertiesClick()
{
    ShowDriverProperties();
    if (FPage)
        FPage->UpdatePage();
}

void TfmMain::miShowPropertiesClick() { ShowDriverProperties(); }

void TfmMain::edtPasswordChange(const QString& text) { Driver().setPassword(StrToInt(text)); }

void TfmMain::edtPasswordExit() { edtPassword->setText(QString::number(Driver().Password())); }

void TfmMain::PasswordToNewDriver(TDriver& driver) const
{
    // The box is read on the main thread only; at the start it is still empty.
    if (QThread::currentThread() != thread())
        return;
    try {
        driver.setPassword(StrToInt(edtPassword->text()));
    } catch (...) {
        // No number in the box, or the component failing: the object keeps its own password,
        // which the box shows again when it is left.
    }
}

void TfmMain::miRussianClick()
{
    SetLanguage(QStringLiteral("RU"));
    miRussian->setChecked(true);
    miEnglish->setChecked(false);
    ShowRestartMessage();
}

void TfmMain::miEnglishClick()
{
    SetLanguage(QStringLiteral("EN"));
    miEnglish->setChecked(true);
    miRussian->setChecked(false);
    ShowRestartMessage();
}

void TfmMain::ShowRestartMessage()
{
    dialogs::information(GetRes("Для измения языка необходимо перезапустить приложение"), this, GetRes("Внимание"));
}

void TfmMain::miAboutClick() { ShowAboutBox(this); }

// ---- Settings ----

void TfmMain::SetDefaults()
{
    // Only plain combo boxes, not the classes derived from them.
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        if (combo->metaObject() == &QComboBox::staticMetaObject) {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(0);
        }
    }
}

void TfmMain::LoadParams()
{
    SetDefaults();
    int pageIndex = 0;
    int tabIndex = 0;
    settings::readParams([&](QSettings& reg) {
        settings::LoadControlParams(objectName(), this, reg);
        using settings::readStoredInt;
        if (const auto v = readStoredInt(reg, QStringLiteral("PageIndex")))
            pageIndex = (*v < 0 || *v >= ListBox->count()) ? 0 : *v;
        if (const auto v = readStoredInt(reg, QStringLiteral("TabIndex")))
            tabIndex = *v;
        // Only what a window can hold: anything else is unreadable and keeps the default.
        QSize size = this->size();
        QPoint pos = this->pos();
        if (const auto v = readStoredInt(reg, QStringLiteral("MPWidth"), 0, QWIDGETSIZE_MAX))
            size.setWidth(*v);
        if (const auto v = readStoredInt(reg, QStringLiteral("MPHeigth"), 0, QWIDGETSIZE_MAX))
            size.setHeight(*v);
        const auto top = readStoredInt(reg, QStringLiteral("MPTop"), -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const auto left = readStoredInt(reg, QStringLiteral("MPLeft"), -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (top)
            pos.setY(*top);
        if (left)
            pos.setX(*left);
        const QScreen* screen = QGuiApplication::screenAt(pos);
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen && QRect(pos, size) == screen->availableGeometry()) {
            // Exactly the screen's whole area, which no framed window fits: the window was
            // maximised (SaveParams) and comes back maximised, over its first-run size and place.
            setWindowState(windowState() | Qt::WindowMaximized);
        } else {
            FCentreOnShow = !top && !left;
            resize(size);
            move(pos);
            // A size or place stored on a larger screen: the whole window, title bar first, on
            // this one.
            FitToScreen();
        }
    });
    {
        const QSignalBlocker block(ListBox);
        ListBox->setCurrentRow(ListBox->count() > 0 ? pageIndex : -1);
    }
    ShowPage(GroupPage(ListBox->currentRow()), {});
    SetTab(tabIndex);
}

void TfmMain::SaveParams()
{
    settings::saveParamsWith([this](QSettings& reg) {
        settings::SaveControlParams(objectName(), this, reg);
        reg.setValue(QStringLiteral("PageIndex"), ListBox->currentRow());
        reg.setValue(QStringLiteral("TabIndex"), GetTabIndex());
        // A maximised window is stored as the whole available area of its screen, which no
        // framed window fits: it comes back maximised.
        const QScreen* screen = this->screen();
        const QRect place = isMaximized() && screen ? screen->availableGeometry() : QRect(pos(), size());
        reg.setValue(QStringLiteral("MPWidth"), place.width());
        reg.setValue(QStringLiteral("MPHeigth"), place.height());
        reg.setValue(QStringLiteral("MPTop"), place.top());
        reg.setValue(QStringLiteral("MPLeft"), place.left());
    });
}
