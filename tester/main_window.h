#pragma once
// TfmMain: the test program's main window. Twelve page groups on the left, the shown group's
// tabs on the right, and below them the result panel that shows, after every page operation,
// the bytes sent and received, the result code with the driver's text, the time and the
// operator. The window keeps its size, position, group, tab and every page's inputs between
// runs (prefix "fmMain"). It stays within its screen's available area: a page larger than its
// tab scrolls there, and a stored size and place are fitted to the screen.

#include "tester/base_form.h"
#include "tester/pages.h"

#include <QLineEdit>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class MainWindowClose;
class QPushButton;
class QSplitter;
class TDriver;
class TfmTabbedPage;

// One tab of a group: its caption and the page class behind it.
struct TPageEntry {
    QString caption;
    TPageClass cls;
};

// One line of the group list: the group's name and its tabs in order.
struct TPageGroup {
    QString name;
    std::vector<TPageEntry> pages;
};

using TPageGroupTable = std::vector<TPageGroup>;

// The password box: digits and "." only from the keyboard, every paste checked first, shown in
// clear (the driver's password as the driver holds it), never stored with the settings.
class TPasswordEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TPasswordEdit(QWidget* parent = nullptr);

    // Pastes the clipboard after CheckPasswordText; a refused paste shows the message.
    void checkedPaste();
    // The platform's context menu of the box, its paste routed through checkedPaste.
    QMenu* createCheckedContextMenu();
    // The paste action of a line edit's standard context menu (nullptr when there is none).
    static QAction* PasteAction(QMenu* menu);

signals:
    // The box lost the focus to another control of the window.
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// A text longer than 1024 characters, or one that is no integer, is refused (UserError).
void CheckPasswordText(const QString& text);

// The application's title: "Quenvald: Driver test" at start, then the window's (a plain
// string: the platform would append a display name to every window title).
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

class TfmMain : public QWidget, public TBaseForm {
    Q_OBJECT
public:
    explicit TfmMain(const TPageGroupTable& groups, QWidget* parent = nullptr);
    ~TfmMain() override;

    // "Тест драйвера кассовой техники " + version + " (64-bit)".
    static QString GetDefCaption();
    // The caption's connection part for a connection type ("" for a type without one).
    static QString ConnectionSuffix(int connectionType, int comNumber, int baudRate, const QString& computerName,
                                    const QString& ipAddress, int tcpPort);

    void UpdateCaption();
    void UpdateLanguage();
    void UpdateListBox();
    void ShowPage(TPage* page, const QString& name = {});
    int GetTabIndex() const;
    void SetTab(int index);
    void PagesChanged(TPageNotifier* sender, TChangeType change);
    // The guard's report of an exception that ended a handler (callsAtStart: the driver calls
    // answered on this thread when the handler began; pageHandler: the handler is a page's). A
    // refusal with a message is the result line, the other fields empty (the time of the operation
    // it ended stays) when it ends a page operation that called no driver method or whose last
    // answer was a success, or when a page's handler that called no driver method refuses before
    // its bracket. Anything else leaves the panel as it is: only page operations change it.
    void ShowRefusal(uint64_t callsAtStart, bool pageHandler, const QString& message);
    void LoadParams();
    void SaveParams();
    // Keeps the whole window, frame and title bar included, on the available area of its
    // screen: a larger window is made smaller, one outside is moved in.
    void FitToScreen();

    TPages& Pages() { return *FPages; }
    TPage* CurrentPage() const { return FPage; }
    // The group page of a list line (nullptr when there is none).
    TfmTabbedPage* GroupPage(int index) const;
    int GroupCount() const;

    // Handlers.
    void ListBoxClick();
    void btnPropertiesClick();
    void miShowPropertiesClick();
    void miRussianClick();
    void miEnglishClick();
    void miAboutClick();
    void edtPasswordChange(const QString& text);
    void edtPasswordExit();
    // A driver object made anew (after "Удалить драйвер") takes the password the box shows.
    void PasswordToNewDriver(TDriver& driver) const;

    // Controls, by their names.
    QMenuBar* MainMenu = nullptr;
    QWidget* pnlBanner = nullptr;
    QSplitter* pnlMain = nullptr;
    QListWidget* ListBox = nullptr;
    QWidget* pnlSite = nullptr;
    QWidget* pnlInfo = nullptr;
    QLineEdit* edtResult = nullptr;
    QLineEdit* edtInput = nullptr;
    QLineEdit* edtOutput = nullptr;
    TPasswordEdit* edtPassword = nullptr;
    QLineEdit* edtTime = nullptr;
    QLineEdit* edtOperator = nullptr;
    QPushButton* btnProperties = nullptr;
    QPushButton* btnClose = nullptr;
    QAction* miShowProperties = nullptr;
    QAction* miExit = nullptr;
    QAction* miRussian = nullptr;
    QAction* miEnglish = nullptr;
    QAction* miAbout = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The user's close in the middle of an operation (a run, a cancel waiting for the printer)
    // waits for its end with the window up (common/main_window_close.h); the window closed, the
    // program ends.
    void closeEvent(QCloseEvent* event) override;
    // Enter (the main keyboard's or the keypad's) presses the focused push or tool button of the
    // pages and the result panel, as Space does: such a button leaves Enter to its window. On any
    // other control Enter presses nothing; an edit, a list or a memo keeps its own meaning of it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildForm();
    void FormCreate(const TPageGroupTable& groups);
    void CreatePages(const TPageGroupTable& groups);
    TfmTabbedPage* AddTabbedPage(const QString& name);
    void AddTabItem(TfmTabbedPage* group, const TPageClass& cls, const QString& caption);
    void InitializePages();
    void SetDefaults();
    void ShowRestartMessage();
    // The driver's own settings dialog, then its password and the caption shown again.
    void ShowDriverProperties();
    bool SplitterCanResize(int newWidth) const;

    TPage* FPage = nullptr;

    std::unique_ptr<TPages> FPages;
    std::vector<TfmTabbedPage*> FGroups;
    QObject* FSiteKeeper = nullptr; // keeps the page site as tall as the tallest group needs
    MainWindowClose* FClose = nullptr;
    // No stored place: the first show centres the window for the size it is shown at.
    bool FCentreOnShow = true;
    // The last operation ended by an exception, having called no driver method or with a success
    // as its last answer: the message the guard brings is the result line (ShowRefusal).
    bool FRefusalPending = false;
};
