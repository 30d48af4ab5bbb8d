/*
 * Page that picks the fiscal data format version. The combo carries the code 2 or 4 as item data,
 * and FormShow selects the register's current version. Next stores the chosen code in the
 * registration record and moves to the OFD page. For version 1.2 on firmware that may not support
 * it, Next first asks the user to confirm.
 */
#include "wizard/fmu_ffd.h"

#include "common/dialogs.h"
#include "common/errors.h"
#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_driver.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace wizard {

TfmFFD::TfmFFD(QWidget* parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmFFD"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(40, 30, 40, 20);
    lblHint = new QLabel(QStringLiteral("Укажите нужные параметры и нажмите \"Далее\""), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    l->addWidget(lblHint);
    l->addSpacing(12);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Версия ФФД:"), this));
    cbbFFD = new QComboBox(this);
    cbbFFD->setObjectName(QStringLiteral("cbbFFD"));
    cbbFFD->addItem(QStringLiteral("ФФД 1.05"), 2);
    cbbFFD->addItem(QStringLiteral("ФФД 1.2"), 4);
    cbbFFD->setFixedWidth(160);
    row->addWidget(cbbFFD);
    row->addStretch(1);
    l->addLayout(row);
    l->addStretch(1);
}

void TfmFFD::FormShow()
{
    // A version the combo does not list makes findData return -1, and the page then falls back to
    // the first item, 1.05.
    const int index = cbbFFD->findData(GetFFDVersion());
    cbbFFD->setCurrentIndex(index >= 0 ? index : 0);
}

void TfmFFD::Next()
{
    const int code = cbbFFD->currentData().toInt();
    auto& d = WizardDriver();
    CheckResult(d.GetDeviceMetrics());
    // Model 152 skips the firmware check entirely.
    if (d.UModel() != 152) {
        d.setModelParamNumber(28);
        // Model parameter 28 is read, and if the read returns 0 with a true value, the version
        // test is skipped. A failed read counts as the old layout.
        const bool newLayout = d.ReadModelParamValue() == 0 && kelvane::variantIsTrue(d.ModelParamValue());
        if (!newLayout) {
            CheckResult(d.GetECRStatus());
            const QString sv = d.ECRSoftVersion();
            // Versions that start with D, or are exactly C.3, C.4 or E.3, pass without a question.
            // For example, "C.5" with code 4 asks, and Cancel throws SilentAbort, so nothing is
            // stored and the page stays.
            const bool knownGood = sv.startsWith(QLatin1Char('D')) || sv == QStringLiteral("C.4") ||
                                   sv == QStringLiteral("C.3") || sv == QStringLiteral("E.3");
            if (!knownGood && code == 4 &&
                !dialogs::current().question(
                    this, dialogs::MessageKind::WarningOkCancelDefaultCancel, QStringLiteral("Внимание!"),
                    QStringLiteral(
                        "Установленная в ККТ версия прошивки\r\nскорее всего несовместима ФФД 1.2\r\nВы уверены, что хотите продолжить?")))
                throw SilentAbort();
        }
    }
    auto& c = Controller();
    c.RegParams.FFD = code;
    c.NextPageClass = pc::TfmOFDParams;
}

} // namespace wizard
