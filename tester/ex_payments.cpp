/*
 * Builds the extra-payment dialogs: a shared base lays out one labelled edit box per payment type
 * in a range and parses their texts into Summ, and two subclasses fix the range, the box names and
 * the hints. Construction runs in a fixed order: the boxes are built, LoadParams restores their
 * stored texts by object name, then UpdateObject parses them. Each subclass constructor records
 * itself in its global pointer, and its destructor saves the texts and clears that pointer.
 * ExPaymentsDialog and ExPayments2Dialog create an instance on first request and return the
 * recorded one after that. OK and the close box both read through UpdateObject.
 */
#include "tester/ex_payments.h"

#include "common/dialogs.h"
#include "common/errors.h"
#include "common/guard.h"
#include "common/util.h"
#include "tester/settings_persistence.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Set by the subclass constructors and cleared by their destructors only while they still point at
// the dying instance.
TfmExPayments* fmExPayments = nullptr;
TfmExPayments2* fmExPayments2 = nullptr;

namespace {

constexpr int kSummMaxLength = 16;

// Builds one name per number from first to last inclusive, for example ("Summ", 3, 5) gives Summ3,
// Summ4, Summ5; it is empty when first > last.
std::vector<QString> numberedNames(const QString& stem, int first, int last)
{
    std::vector<QString> names;
    for (int n = first; n <= last; ++n)
        names.push_back(stem + QString::number(n));
    return names;
}

} // namespace

// editNames and hints are indexed by n - first, so each must hold at least last - first + 1
// entries; edits_.back() below also needs first <= last.
TfmExPaymentsBase::TfmExPaymentsBase(const QString& formName, int first, int last,
                                     const std::vector<QString>& editNames, const std::vector<QString>& hints,
                                     QWidget* parent)
    : QDialog(parent, Qt::Tool), TBaseForm(this), first_(first), last_(last)
{
    setObjectName(formName);
    setWindowTitle(QStringLiteral("Доп. типы оплаты"));
    setModal(true);

    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    for (int n = first; n <= last; ++n) {
        const size_t i = size_t(n - first);
        auto* edit = new QLineEdit(QStringLiteral("0"), this);
        edit->setObjectName(editNames[i]);
        edit->setMaxLength(kSummMaxLength);
        edit->setToolTip(hints[i]);
        auto* label = new QLabel(QStringLiteral("Сумма %1:").arg(n), this);
        label->setObjectName(QStringLiteral("lblSumm%1").arg(n));
        label->setBuddy(edit);
        grid->addWidget(label, int(i), 0);
        grid->addWidget(edit, int(i), 1);
        edits_.push_back(edit);
    }
    grid->setColumnStretch(1, 1);
    root->addLayout(grid);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    root->addLayout(buttons);
    connectClick(btnOk, this, &TfmExPaymentsBase::btnOkClick);
    // Tab goes down the rows in type order and then to OK.
    for (size_t i = 1; i < edits_.size(); ++i)
        setTabOrder(edits_[i - 1], edits_[i]);
    setTabOrder(edits_.back(), btnOk);
    setFixedWidth(240);

    // Creation: the stored texts, then the sums read from them. A text that is no amount is
    // reported once the event loop runs; the dialog is created all the same.
    LoadParams();
    try {
        UpdateObject();
    } catch (const std::exception& e) {
        creationError_ = exceptionText(e);
        // The message is captured by value, and with this as the timer's context the box is not
        // shown if the dialog is destroyed first.
        QTimer::singleShot(0, this, [message = creationError_] { dialogs::error(message); });
    }
}

TfmExPaymentsBase::~TfmExPaymentsBase() = default;

QLineEdit* TfmExPaymentsBase::SummEdit(int type) const
{
    if (type < first_ || type > last_)
        return nullptr;
    return edits_[size_t(type - first_)];
}

void TfmExPaymentsBase::UpdateObject()
{
    for (int n = first_; n <= last_; ++n)
        Summ[size_t(n)] = GetSumm(SummEdit(n)->text(), QStringLiteral("Summ%1").arg(n));
}

void TfmExPaymentsBase::LoadParams() { settings::LoadParams(objectName(), this); }

void TfmExPaymentsBase::SaveParams() { settings::SaveParams(objectName(), this); }

void TfmExPaymentsBase::btnOkClick()
{
    // accept is reached only when every text parsed, so a bad amount leaves the dialog open.
    UpdateObject();
    accept();
}

void TfmExPaymentsBase::reject()
{
    // The dialog closes only when runGuarded returns true, that is, when the read succeeded.
    if (runGuarded([this] { UpdateObject(); }, this))
        QDialog::reject();
}

TfmExPayments::TfmExPayments(QWidget* parent)
    : TfmExPaymentsBase(
          QStringLiteral("fmExPayments"), 3, 13, numberedNames(QStringLiteral("edtSumm"), 3, 13),
          [] {
              auto hints = numberedNames(QStringLiteral("Summ"), 3, 13);
              // Index 0 is type 3 and index 2 is type 5, because the hints start at type 3.
              hints[0] += QLatin1Char(' '); // Summ3
              hints[2] += QLatin1Char(' '); // Summ5
              return hints;
          }(),
          parent)
{
    fmExPayments = this;
}

TfmExPayments::~TfmExPayments()
{
    // Guarded so that a failing save cannot throw out of the destructor.
    runGuarded([this] { SaveParams(); });
    if (fmExPayments == this)
        fmExPayments = nullptr;
}

TfmExPayments2::TfmExPayments2(QWidget* parent)
    : TfmExPaymentsBase(
          QStringLiteral("fmExPayments2"), 5, 16,
          [] {
              // Eleven names for types 5 to 15 plus one for type 16 give the twelve entries that
              // types 5 to 16 need.
              auto names = numberedNames(QStringLiteral("edtSumm"), 5, 15);
              names.push_back(QStringLiteral("edtSumm17")); // type 16
              return names;
          }(),
          numberedNames(QStringLiteral("Summ"), 5, 16), parent)
{
    fmExPayments2 = this;
}

TfmExPayments2::~TfmExPayments2()
{
    runGuarded([this] { SaveParams(); });
    if (fmExPayments2 == this)
        fmExPayments2 = nullptr;
}

namespace {

template <class Dialog>
Dialog& dialogOfRun(Dialog*& global, QWidget* owner)
{
    // The instance is parented to owner; the constructor stores it in global, so global is
    // non-null when it is dereferenced below.
    if (!global)
        new Dialog(owner); // the constructor sets the global
    return *global;
}

} // namespace

TfmExPayments& ExPaymentsDialog(QWidget* owner) { return dialogOfRun(fmExPayments, owner); }
TfmExPayments2& ExPayments2Dialog(QWidget* owner) { return dialogOfRun(fmExPayments2, owner); }
