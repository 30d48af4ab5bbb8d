#pragma once
// TfmPDF417 ("PDF417"): a PDF417 symbol of a file's bytes with explicit column, row, module and
// error-correction settings, printed by the printer, with an optional cut.

#include "tester/pages.h"

#include <QByteArray>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmPDF417 : public TPage {
    Q_OBJECT
public:
    explicit TfmPDF417(QWidget* parent = nullptr);

    void btnOpenFileClick();
    void btnPrintPDF417Click();
    void btnCutPaperClick();

    const QByteArray& data() const { return FData; }

    QComboBox* cbColumnCount = nullptr;
    QSpinBox* seRowCount = nullptr;
    QComboBox* cbModuleWidth = nullptr;
    QComboBox* cbSymbolHeight = nullptr;
    QSpinBox* seErrorCorrectionLevel = nullptr;
    QComboBox* cbBarcodeAlignment = nullptr;
    QCheckBox* chbCutPaper = nullptr;
    QPushButton* btnOpenFile = nullptr;
    QLineEdit* edtStatus = nullptr;
    QPushButton* btnPrintPDF417 = nullptr;
    QPushButton* btnCutPaper = nullptr;

private:
    QByteArray FData;
};
