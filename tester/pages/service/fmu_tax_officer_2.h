#pragma once
// TfmTaxOfficer2 ("НИ 2"): the tax inspector's short reports over a range of sessions or dates
// and the activation parameters of the electronic journal. Every operation asks first when the
// driver's password is not the inspector's password the register reports as entered; a failure
// empties the answers.

#include "tester/pages.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmTaxOfficer2 : public TPage {
    Q_OBJECT
public:
    explicit TfmTaxOfficer2(QWidget* parent = nullptr);

    void btnGetShortReportInSessionRangeClick();
    void btnGetShortReportInDatesRangeClick();
    void btnReadEKLZActivizationParamsClick();
    // Empties the answers: the date, the session, the four sums and the journal's number.
    void ClearPage();

    QSpinBox* seFirstSessionNumber = nullptr;
    QSpinBox* seLastSessionNumber = nullptr;
    QDateEdit* dtpFirstSessionDate = nullptr;
    QDateEdit* dtpLastSessionDate = nullptr;
    QSpinBox* seRegistrationNumber = nullptr;
    QLineEdit* edtSumm1 = nullptr;
    QLineEdit* edtSumm2 = nullptr;
    QLineEdit* edtSumm3 = nullptr;
    QLineEdit* edtSumm4 = nullptr;
    QLineEdit* edtSessionNumber = nullptr;
    QLineEdit* edtECRDate = nullptr;
    QLineEdit* edtEKLZNumber = nullptr;
    QPushButton* btnGetShortReportInSessionRange = nullptr;
    QPushButton* btnGetShortReportInDatesRange = nullptr;
    QPushButton* btnReadEKLZActivizationParams = nullptr;

private:
    // The answers of a short report: the range controls and the four sums.
    void ShowShortReport();
};
