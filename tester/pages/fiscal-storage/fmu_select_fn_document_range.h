#pragma once
// The dialog "Выберите диапазон документов": the first and last fiscal-storage document of a
// range, each bounded by the other (the first never passes the last).

#include <QDialog>

#include <functional>

class QLabel;
class QSpinBox;

class TfmSelectFNDocumentRange : public QDialog {
    Q_OBJECT
public:
    // `available`: the number n of documents in the storage; the range is 1..n, first 1, last n.
    explicit TfmSelectFNDocumentRange(int available, QWidget* parent = nullptr);

    int first() const;
    int last() const;

    QLabel* lblFNInfo;
    QSpinBox* udFirstDocumentNumber;
    QSpinBox* udLastDocumentNumber;

private:
    int available_;
};

// Asks for the range: on entry `last` is the number of documents available; on return first and
// last hold the dialog's positions (also when cancelled). True only for OK. With no documents the
// range is 1..0: nothing to read.
bool QuerySelectFNDocumentRange(QWidget* parent, int& first, int& last);

// The dialog's run, replaced by tests: gets the dialog, answers true for OK.
using RangeDialogRunner = std::function<bool(TfmSelectFNDocumentRange& dialog)>;
RangeDialogRunner setRangeDialogRunner(RangeDialogRunner runner);
