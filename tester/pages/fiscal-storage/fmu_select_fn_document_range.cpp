/*
 * A dialog for choosing a range of fiscal-storage document numbers, and the function that runs it.
 * The two spin boxes start at 1 and at the available count, and each narrows the other as it
 * changes. QuerySelectFNDocumentRange builds the dialog from the count and runs it through a
 * replaceable runner or a plain exec. It reads both positions back whatever the answer.
 */
#include "tester/pages/fiscal-storage/fmu_select_fn_document_range.h"

#include "common/dialogs.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace {

// A function-local static that holds the test runner. It stays empty until setRangeDialogRunner
// stores one, and while it is empty the real dialog runs.
RangeDialogRunner& runnerSlot()
{
    static RangeDialogRunner runner;
    return runner;
}

} // namespace

TfmSelectFNDocumentRange::TfmSelectFNDocumentRange(int available, QWidget* parent)
    : QDialog(parent), available_(available)
{
    setObjectName(QStringLiteral("fmSelectFNDocumentRange"));
    setWindowTitle(QStringLiteral("Выберите диапазон документов"));
    setMinimumWidth(360); // the caption shows whole
    auto* column = new QVBoxLayout(this);
    lblFNInfo = new QLabel(QStringLiteral("В ФН доступно %1 документов").arg(available), this);
    lblFNInfo->setObjectName(QStringLiteral("lblFNInfo"));
    column->addWidget(lblFNInfo);
    column->addWidget(new QLabel(QStringLiteral("Выберите диапазон документов:"), this));

    auto* row = new QHBoxLayout;
    udFirstDocumentNumber = new QSpinBox(this);
    udFirstDocumentNumber->setObjectName(QStringLiteral("udFirstDocumentNumber"));
    udLastDocumentNumber = new QSpinBox(this);
    udLastDocumentNumber->setObjectName(QStringLiteral("udLastDocumentNumber"));
    // Kept at least 1 so the spin boxes get a proper 1..1 range when no documents exist; they are
    // then disabled.
    const int n = std::max(available, 1);
    udFirstDocumentNumber->setRange(1, n);
    udLastDocumentNumber->setRange(1, n);
    udFirstDocumentNumber->setValue(1);
    udLastDocumentNumber->setValue(n);
    // Each bound follows the other's new value, so first never passes last.
    connect(udFirstDocumentNumber, &QSpinBox::valueChanged, this,
            [this](int v) { udLastDocumentNumber->setMinimum(v); });
    connect(udLastDocumentNumber, &QSpinBox::valueChanged, this,
            [this](int v) { udFirstDocumentNumber->setMaximum(v); });
    // No documents: nothing to choose.
    udFirstDocumentNumber->setEnabled(available > 0);
    udLastDocumentNumber->setEnabled(available > 0);
    row->addWidget(udFirstDocumentNumber);
    row->addWidget(new QLabel(QStringLiteral("-"), this));
    row->addWidget(udLastDocumentNumber);
    column->addLayout(row);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
}

int TfmSelectFNDocumentRange::first() const { return udFirstDocumentNumber->value(); }
// With fewer than one document, last reports the count itself. An empty storage therefore gives
// first 1 and last 0, a range that holds nothing.
int TfmSelectFNDocumentRange::last() const { return available_ < 1 ? available_ : udLastDocumentNumber->value(); }

bool QuerySelectFNDocumentRange(QWidget* parent, int& first, int& last)
{
    TfmSelectFNDocumentRange dialog(last, parent);
    const RangeDialogRunner& runner = runnerSlot();
    // An installed runner decides the answer instead of the modal exec.
    const bool ok = runner ? runner(dialog) : dialogs::exec(dialog) == QDialog::Accepted;
    // Both positions are read back even after Cancel.
    first = dialog.first();
    last = dialog.last();
    return ok;
}

RangeDialogRunner setRangeDialogRunner(RangeDialogRunner runner)
{
    // The old runner is moved out before the new one is stored, so a caller can put the previous
    // runner back later.
    RangeDialogRunner previous = std::move(runnerSlot());
    runnerSlot() = std::move(runner);
    return previous;
}
