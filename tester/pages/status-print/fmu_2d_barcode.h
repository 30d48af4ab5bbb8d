#pragma once
// Tfm2DBarcode ("2D штрихкод"): two-dimensional barcodes of five symbologies, printed from a
// typed string or from a file loaded into the device as numbered 64-byte blocks, with an optional
// cut. The parameter labels follow the chosen symbology.

#include "tester/pages.h"
#include "tester/pages/status-print/barcode_2d.h"

#include <QByteArray>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class Tfm2DBarcode : public TPage {
    Q_OBJECT
public:
    explicit Tfm2DBarcode(QWidget* parent = nullptr);

    // The captions of symbology `index` in the five parameter labels; nothing outside 0..4.
    void SetParams(int index);

    void cbBarcodeTypeChange();
    void btnOpenFileClick();
    void btnLoadBlockDataClick();
    void btnPrint2DBarcodeClick();
    void btnLoadAndPrintClick();

    // The opened file's bytes (empty until a file is opened).
    const QByteArray& data() const { return FData; }

    QComboBox* cbBarcodeType = nullptr;
    QSpinBox* seBarcodeDataLength = nullptr;
    QSpinBox* seStartBlockNumber = nullptr;
    std::array<QSpinBox*, 5> seBarcodeParameter{};
    std::array<QLabel*, 5> lblBarcodeParameter{};
    QComboBox* cbBarcodeAlignment = nullptr;
    QCheckBox* chbCutPaper = nullptr;
    QCheckBox* chkDelayedPrint = nullptr;
    QPushButton* btnOpenFile = nullptr;
    QLineEdit* edtStatus = nullptr;
    QPushButton* btnLoadData = nullptr;
    QPushButton* btnPrint2DBarcode = nullptr;
    QLineEdit* edtBarcode = nullptr;
    QPushButton* btnLoadAndPrint = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    fmu2DBarcode::Barcode2DSettings settings() const;
    void cutPaper();

    std::vector<fmu2DBarcode::Symbology> m_symbologies;
    QByteArray FData;
};
