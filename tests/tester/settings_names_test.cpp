// The settings value names of the main window with every page of the group table, and of the
// reason-code dialog, stay as they were: a stored value is found again only under its old name.

#include "tests/tester/main_window_fixture.h"

#include "tester/app/group_table.h"
#include "tester/reason_codes_dialog.h"

#include <QStringList>

#include <string>

namespace {

// The names in walk order, one per line.
const char* const kMainWindowNames = R"(
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmRNM.edtNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmRNM.edtINN
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmRNM.edtSerial
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNOFD.edtDocumentNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNData.edtDocumentNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNData.chbShowTag
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.edtINN
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.cbINNType
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.edtKKTRegistrationNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.cbTimeZone
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.edtAutomatNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.cbReportTypeInt
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.cbReasonCode
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.edtReasonCodeEx
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.edtRegistrationNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.edtTagNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbTax0
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbTax1
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbTax2
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbTax4
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbTax5
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbWorkmode0
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbWorkMode1
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbWorkMode2
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbWorkMode3
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbWorkMode4
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbWorkMode5
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbWorkMode6
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chbWorkMode7
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chkWorkModeEx0
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chkWorkModeEx1
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chkWorkModeEx2
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chkWorkModeEx3
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chkWorkModeEx4
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chkWorkModeEx5
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chkWorkModeEx6
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFNFiscalization.chkWorkModeEx7
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFN.edtRequestType
fmMain.pnlMain.pnlSite.fmTabbedPage_1.PageControl..fmFN.edtDocumentNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_7.PageControl..fmTotalizers.seRegisterNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_7.PageControl..fmTable.seTableNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_7.PageControl..fmTable.seRowNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_7.PageControl..fmTable.seFieldNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_7.PageControl..fmTable.edtValue
fmMain.pnlMain.pnlSite.fmTabbedPage_7.PageControl..fmTable.edtFileName
fmMain.pnlMain.pnlSite.fmTabbedPage_8.PageControl..fmCashDrawer.seDrawer
fmMain.pnlMain.pnlSite.fmTabbedPage_8.PageControl..fmWriteSerial..edtSerialNumber
fmMain.pnlMain.pnlSite.fmTabbedPage_8.PageControl..fmWriteSerial..cbPointPosition
fmMain.pnlMain.pnlSite.fmTabbedPage_8.PageControl..fmDateTime..dtpDate
fmMain.pnlMain.pnlSite.fmTabbedPage_8.PageControl..fmDateTime..dtpTime
)";

// The reason-code dialog's names, one per check box from chk0 to chk22, all inside the scroll box
// scrlbx. Like the main window's text, it begins and ends with a line break, so it compares equal
// to what lines() makes of the same names.
const char* const kReasonCodesNames = R"(
fmReasonCodes.scrlbx.chk0
fmReasonCodes.scrlbx.chk1
fmReasonCodes.scrlbx.chk2
fmReasonCodes.scrlbx.chk3
fmReasonCodes.scrlbx.chk4
fmReasonCodes.scrlbx.chk5
fmReasonCodes.scrlbx.chk6
fmReasonCodes.scrlbx.chk7
fmReasonCodes.scrlbx.chk8
fmReasonCodes.scrlbx.chk9
fmReasonCodes.scrlbx.chk10
fmReasonCodes.scrlbx.chk11
fmReasonCodes.scrlbx.chk12
fmReasonCodes.scrlbx.chk13
fmReasonCodes.scrlbx.chk14
fmReasonCodes.scrlbx.chk15
fmReasonCodes.scrlbx.chk16
fmReasonCodes.scrlbx.chk17
fmReasonCodes.scrlbx.chk18
fmReasonCodes.scrlbx.chk19
fmReasonCodes.scrlbx.chk20
fmReasonCodes.scrlbx.chk21
fmReasonCodes.scrlbx.chk22
)";

// The names one per line, as the golden texts hold them.
std::string lines(const QStringList& names)
{
    // Wraps the joined names in line breaks to match the raw literals, which open with a break
    // right after R"( and close with one before )". For the names a and b this gives a break, a, a
    // break, b, a break. An empty list gives two breaks, so a walk that finds nothing fails the
    // comparison rather than matching an empty text.
    return (QLatin1Char('\n') + names.join(QLatin1Char('\n')) + QLatin1Char('\n')).toStdString();
}

// The names are compared as one string. A renamed, added or dropped control fails here, and so
// does one that moves to another place in the walk, because the golden text lists the names in
// walk order.
TEST_F(MainWindowTest, SettingsValueNamesOfEveryPageStay)
{
    // The window is built with the pages of GroupTable(), so each page's controls appear under the
    // tabbed page that holds it.
    TfmMain& w = makeWindow(GroupTable());
    // The window's objectName, fmMain, begins every name. The doubled dots after PageControl stand
    // for a widget in the path that has no name, as the unnamed tab sheet in the persistence tests
    // shows. Giving that widget a name would change the names of every page.
    EXPECT_EQ(lines(settings::ControlParamNames(w.objectName(), &w)), kMainWindowNames);
}

TEST_F(MainWindowTest, SettingsValueNamesOfTheReasonCodeDialogStay)
{
    // A main window is made here to be the dialog's parent.
    TfmMain& w = makeWindow(GroupTable());
    // Because the dialog is parented to the window, Qt deletes it together with the window, so the
    // test needs no delete of its own.
    auto* dialog = new TfmReasonCodes(&w);
    // The dialog's own objectName is passed as the window name, so its names start with
    // fmReasonCodes and not with the main window's name. The golden list holds only the 23 check
    // boxes, so any other stored control added to the dialog would show up as a difference.
    EXPECT_EQ(lines(settings::ControlParamNames(dialog->objectName(), dialog)), kReasonCodesNames);
}

} // namespace
