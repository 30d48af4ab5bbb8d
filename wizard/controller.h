#pragma once
// The state the wizard's pages share, and the navigation requests they make.

#include "wizard/reg_params.h"

#include <QByteArray>
#include <QString>

namespace wizard {

class TParamPage;
class TfmMain;

class TController {
public:
    // Class name of the page that Next shows; set by the current page's Next.
    QByteArray NextPageClass;
    TParamPage* CurrentPage = nullptr;
    bool IsOFDSettingMode = false;
    QString IP;
    int TCPPort = 0;
    QString KKTName;
    QString KKTSN;
    bool Yur = false;
    bool IsRNDIS = false;
    TRegParams RegParams;
    bool X5Mode = false;
    // The register was registered in this pass, with RegisteredParams; cleared when the work
    // type is chosen anew.
    bool Registered = false;
    TRegParams RegisteredParams;
    // Set by pages, read by nothing yet.
    bool DHCP = false;
    int NetType = 0;
    bool IsComConnection = false;

    // Forwarded to the main window (nothing happens without one).
    void Next();
    void Home();
    void EnableNext(bool value);
    void EnablePrev(bool value);
    void EnableHome(bool value);
    void EnableSettings(bool value);
    TParamPage* FindPageByClass(const QByteArray& className) const;
    void ClearRegParams();

    void setMainWindow(TfmMain* window) { main_ = window; }
    TfmMain* mainWindow() const { return main_; }

private:
    TfmMain* main_ = nullptr;
};

// The one controller, made on first use.
TController& Controller();

} // namespace wizard
