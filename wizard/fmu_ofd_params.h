#pragma once
// The operator page: the fiscal data operator's parameters, read from the record or the
// register, kept as XML templates.

#include "wizard/param_page.h"
#include "wizard/reg_params.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace wizard {

class TfmOFDParams : public TParamPage {
    Q_OBJECT
public:
    explicit TfmOFDParams(QWidget* parent = nullptr);
    void FormShow() override;
    // Checks the entries and copies them into the record. In the operator-link work it also
    // writes the operator's (and with FFD 1.2 the marking) server into the register; the
    // network pages follow, except on the new table layout, whose network the wizard does not
    // set up: the exchange state follows there.
    void Next() override;

    // Each edit shows the record's value when it is set, otherwise the register's.
    void ReadFromKKT();
    // The edits into FDefRegParams, and back.
    void SaveDefParams();
    void RestoreDefParams();
    // The edits into the record (nothing is written to the register).
    void SaveToKKT();
    // Refills the template list from the template folder, its first item chosen; the change
    // handler stays detached.
    void ListTemplates();
    void LoadTemplate(const QString& fileName);
    void SaveTemplate(const QString& fileName);

    // The list's change handler (while attached).
    void cbTemplateChange();
    void btnOpenFileClick();
    void btnSaveFileClick();

    QComboBox* cbTemplate = nullptr;
    QLineEdit* edtOFDServer = nullptr;
    QLineEdit* edtOFDPort = nullptr;
    QLineEdit* edtOFDName = nullptr;
    QLineEdit* edtOFDUrl = nullptr;
    QLineEdit* edtINNOFD = nullptr;
    QLineEdit* edtTaxOfficeURL = nullptr;
    QLineEdit* edtServerKM = nullptr;
    QLineEdit* edtPortKM = nullptr;
    QLineEdit* edtSenderEmail = nullptr;
    QLabel* lblServerKM = nullptr;
    QLabel* lblPortKM = nullptr;
    QToolButton* btnOpenFile = nullptr;
    QToolButton* btnSaveFile = nullptr;

    // Full paths of the listed templates; list item i + 1 shows FFileList[i].
    QStringList FFileList;
    // The operator fields as the page showed them when it was last opened.
    TRegParams FDefRegParams;

private:
    // The operator port: 0 for a disabled, empty edit; otherwise the strict conversion.
    int32_t operatorPort() const;
    // The nine edits into the operator fields of a record.
    void editsInto(TRegParams& p) const;
    bool changeAttached_ = false;
};

} // namespace wizard
