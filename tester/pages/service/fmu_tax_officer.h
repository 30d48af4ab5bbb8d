#pragma once
// TfmTaxOfficer ("НИ"): the tax inspector's fiscalisation (which cannot be undone), the
// parameters of a fiscalisation, the range of dates and sessions, the fiscal reports over a range
// of sessions or dates, the interruption of a full report and the inspector's operational report.
// Every operation asks first when the driver's password is not the inspector's password the
// register reports as entered, on a register that locks on a wrong one. The new inspector's
// password is a secret: masked, never stored with the page's settings, never repeated in an error.

#include "tester/pages.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace fmuTaxOfficer {

// The question before an inspector's operation (both inspector pages): true at once when the
// register reports the driver's Password as the inspector's password entered, and, with
// onlyWhenLocking, on a register that does not lock on a wrong one (CapTaxPasswordLock);
// otherwise true only for Yes to the warning.
bool ConfirmNI(QWidget* page, bool onlyWhenLocking);

// The range controls of both pages as the driver answered: the first and last session and their
// dates.
void ShowRange(QSpinBox* firstSession, QSpinBox* lastSession, QDateEdit* firstDate, QDateEdit* lastDate);

} // namespace fmuTaxOfficer

class TfmTaxOfficer : public TPage {
    Q_OBJECT
public:
    explicit TfmTaxOfficer(QWidget* parent = nullptr);

    void btnFiscalizationClick();
    void btnGetFiscalizationParametersClick();
    void btnGetRangeDatesAndSessionsClick();
    void btnFiscalReportforDatesRangeClick();
    void btnFiscalReportforSessionRangeClick();
    void btnInterruptFullReportClick();
    void btnOperationalTaxReportClick();

    QLineEdit* edtNewPasswordTI = nullptr;
    QLineEdit* edtRNM = nullptr;
    QLineEdit* edtINN = nullptr;
    QSpinBox* seRegistrationNumber = nullptr;
    QLineEdit* edtFreeRegistration = nullptr;
    QLineEdit* edtSessionNumber = nullptr;
    QLineEdit* edtDate = nullptr;
    QComboBox* cbReportType = nullptr;
    QSpinBox* seFirstSessionNumber = nullptr;
    QSpinBox* seLastSessionNumber = nullptr;
    QDateEdit* dtpFirstSessionDate = nullptr;
    QDateEdit* dtpLastSessionDate = nullptr;
    QPushButton* btnFiscalization = nullptr;
    QPushButton* btnGetFiscalizationParameters = nullptr;
    QPushButton* btnGetRangeDatesAndSessions = nullptr;
    QPushButton* btnFiscalReportforDatesRange = nullptr;
    QPushButton* btnFiscalReportforSessionRange = nullptr;
    QPushButton* btnInterruptFullReport = nullptr;
    QPushButton* btnOperationalTaxReport = nullptr;

private:
    bool ConfirmNI();
    void ShowRange();
};
