/*
 * Checks that the fiscal-register driver can be created and is not older than kMinDriverVersion,
 * and keeps the wizard on this page until both hold. DriverProblem does the check. FormShow and
 * Next each call it, so the result is taken fresh on every show and every press. FormShow turns
 * the result into the red lblInfo text and the state of the Next and Settings buttons. Next turns
 * it into a UserError, or sets TfmSelectPortType as the next page.
 */
#include "wizard/page_connect_device.h"

#include "common/errors.h"
#include "common/util.h"
#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_config.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_widgets.h"

#include <QLabel>
#include <QVBoxLayout>

namespace wizard {

namespace {

QString minVersionText()
{
    // Joins the four parts of kMinDriverVersion, index 0 to 3, with dots; both warning texts quote
    // the result.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(kMinDriverVersion[0])
        .arg(kMinDriverVersion[1])
        .arg(kMinDriverVersion[2])
        .arg(kMinDriverVersion[3]);
}

QString missingDriverText()
{
    return QStringLiteral(
               "Внимание! Не установлен драйвер ФР\r\nДля корректной работы установите драйвер версии не ниже ") +
           minVersionText() + QStringLiteral(" и перезапустите приложение");
}

QString oldDriverText()
{
    return QStringLiteral(
               "Внимание! Установленная версия драйвера ФР меньше минимальной\r\nДля корректной работы необходима версия не ниже ") +
           minVersionText();
}

// A plain cast, so a negative driver value wraps: -1 becomes 4294967295 and compares as a very
// high version part.
uint32_t asUnsigned(int32_t v) { return uint32_t(v); }

} // namespace

TfmConnectDevice::TfmConnectDevice(QWidget* parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmConnectDevice"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(40, 30, 40, 20);
    lbl1 = new QLabel(
        QStringLiteral(
            "1. Подключите устройство к  ПК\r\n2. Включите устройство, дождитесь звукового сигнала\r\n3. Нажмите \"Далее\""),
        this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    QFont f = lbl1->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    lbl1->setFont(f);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    setTextColor(lblInfo, Qt::red);
    lblInfo->hide();
    l->addWidget(lbl1);
    l->addSpacing(20);
    l->addWidget(lblInfo);
    l->addStretch(1);
}

QString TfmConnectDevice::DriverProblem(bool* missing) const
{
    *missing = false;
    // Any std::exception from creating the driver counts as a missing driver. missing must point
    // to a writable flag; it is cleared first and set only on this path.
    try {
        CreateDriver();
    } catch (const std::exception&) {
        *missing = true;
        return missingDriverText();
    }
    auto& d = WizardDriver();
    const uint32_t version[4] = {asUnsigned(d.DriverMajorVersion()), asUnsigned(d.DriverMinorVersion()),
                                 asUnsigned(d.DriverRelease()), asUnsigned(d.DriverBuild())};
    if (CompareVersion(version, kMinDriverVersion) < 0)
        return oldDriverText();
    return {};
}

void TfmConnectDevice::FormShow()
{
    lblInfo->hide();
    bool missing = false;
    const QString problem = DriverProblem(&missing);
    // A missing driver also disables Settings, while a driver that is only too old loses Next
    // alone.
    if (missing) {
        lblInfo->setText(problem);
        Controller().EnableNext(false);
        Controller().EnableSettings(false);
        lblInfo->show();
        return;
    }
    if (!problem.isEmpty()) {
        lblInfo->setText(problem);
        lblInfo->show();
        Controller().EnableNext(false);
        return;
    }
    lblInfo->hide();
    Controller().EnableNext(true);
}

void TfmConnectDevice::Next()
{
    // Next is disabled in these cases; the refusal also holds for any other way to press it.
    bool missing = false;
    const QString problem = DriverProblem(&missing);
    if (!problem.isEmpty())
        throw UserError(problem);
    Controller().NextPageClass = pc::TfmSelectPortType;
}

} // namespace wizard
