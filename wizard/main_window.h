#pragma once
// The wizard's main window: a caption strip, the page site, and the bar with the driver
// settings, Home, Back and Next.

#include "wizard/page_list.h"
#include "wizard/param_page.h"

#include <QWidget>

class MainWindowClose;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace wizard {

class TfmMain : public QWidget {
    Q_OBJECT
public:
    // x5Mode: null reads the marker file "X5.ini" in the program's folder.
    explicit TfmMain(const WizardOptions& options = {}, const bool* x5Mode = nullptr, QWidget* parent = nullptr);
    ~TfmMain() override;

    void EnableNext(bool value);
    void EnablePrev(bool value);
    void EnableHome(bool value);
    void EnableSettings(bool value);
    // Next as the button does it, only while the button is enabled.
    void Next();
    void Home();

    TParamPages& Pages() { return pages_; }
    int PageIndex() const { return index_; }
    TParamPage* ShownPage() const;
    QString CaptionText() const;

    // The button handlers (also for tests).
    void btnNextClick();
    void btnPrevClick();
    void btnHomeClick();
    void btnMenuClick();

    QPushButton* btnNext = nullptr;
    QPushButton* btnPrev = nullptr;
    QToolButton* btnHome = nullptr;
    QToolButton* btnMenu = nullptr;
    // What a step waits for (a printer still at an earlier print), over the foot of the page
    // while it waits; hidden otherwise.
    QLabel* lblWait = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // The user's close in the middle of a step (a registration's cancel waiting for the printer)
    // waits for its end with the window up (common/main_window_close.h); the window closed, the
    // program ends.
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CreatePages(const WizardOptions& options);
    void ShowPage(int index);
    void ShowWait(const QString& text);
    void PlaceWait();

    TParamPages pages_;
    int index_ = -1;
    QLabel* pnlTop_ = nullptr;
    QStackedWidget* pnlSite_ = nullptr;
    MainWindowClose* close_ = nullptr;
};

} // namespace wizard
