#pragma once
// The two extra-payment dialogs ("Доп. типы оплаты"): the sums of payment types 3 to 13 for the
// FFD receipt page (TfmExPayments) and of types 5 to 16 for the legacy receipt page
// (TfmExPayments2). Each exists once for the run; the pages read Summ directly after showing it,
// however it was closed.
// The texts are kept between runs under the dialog's own name.

#include "common/kelvane_types.h"
#include "tester/base_form.h"

#include <QDialog>
#include <QString>

#include <array>
#include <vector>

class QLineEdit;
class QPushButton;

class TfmExPaymentsBase : public QDialog, public TBaseForm {
    Q_OBJECT
public:
    ~TfmExPaymentsBase() override;

    // The sums by payment-type number (entries outside the dialog's types stay 0). Every entry
    // is 0 until the first successful read.
    std::array<kelvane::Currency, 17> Summ{};

    int FirstType() const { return first_; }
    int LastType() const { return last_; }
    // The edit box of a payment type (nullptr outside the dialog's types).
    QLineEdit* SummEdit(int type) const;

    // Reads the edit boxes into Summ in ascending type order; the first text that is no amount
    // stops the reading with GetSumm's UserError (earlier entries keep their new values).
    void UpdateObject();
    void LoadParams();
    void SaveParams();
    void btnOkClick();
    // The close box (and Escape) read the edit boxes as OK does, so that the receipt uses the
    // sums the dialog shows; a text that is no amount keeps the dialog open with its message.
    void reject() override;

    // The message of a reading that failed while the dialog was created (shown once the event
    // loop runs); empty when there was none.
    const QString& creationError() const { return creationError_; }

    QPushButton* btnOk = nullptr;

protected:
    // editNames[i] is the edit box of type first + i.
    TfmExPaymentsBase(const QString& formName, int first, int last, const std::vector<QString>& editNames,
                      const std::vector<QString>& hints, QWidget* parent);

private:
    int first_;
    int last_;
    std::vector<QLineEdit*> edits_;
    QString creationError_;
};

// Payment types 3 to 13: edtSumm3 to edtSumm13.
class TfmExPayments : public TfmExPaymentsBase {
    Q_OBJECT
public:
    explicit TfmExPayments(QWidget* parent = nullptr);
    ~TfmExPayments() override;
};

// Payment types 5 to 16: edtSumm5 to edtSumm15, and edtSumm17 for type 16.
class TfmExPayments2 : public TfmExPaymentsBase {
    Q_OBJECT
public:
    explicit TfmExPayments2(QWidget* parent = nullptr);
    ~TfmExPayments2() override;
};

// The dialogs of the run (nullptr while none exists); the newest instance of each class.
extern TfmExPayments* fmExPayments;
extern TfmExPayments2* fmExPayments2;

// The dialog of the run, made (owned by `owner`) when the program has not made it yet.
TfmExPayments& ExPaymentsDialog(QWidget* owner);
TfmExPayments2& ExPayments2Dialog(QWidget* owner);
