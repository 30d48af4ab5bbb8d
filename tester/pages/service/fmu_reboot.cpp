#include "tester/pages/service/fmu_reboot.h"

#include "common/lang_utils.h"
#include "driver/untdriver.h"
#include "tester/guard.h"
#include "tester/page_helpers.h"

#include <QPushButton>
#include <QVBoxLayout>

TfmReboot::TfmReboot(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmReboot"));
    setWindowTitle(QStringLiteral("Перезагрузка"));

    auto* layout = new QVBoxLayout(this);
    btnReboot = addButtonRow(layout, this, {{QStringLiteral("btnReboot"), GetRes("Перезагрузить ККТ")}}, true)[0];
    layout->addStretch(1);

    connectClick(btnReboot, this, &TfmReboot::btnRebootClick);
}

void TfmReboot::btnRebootClick()
{
    OperationScope scope(this);
    Driver().RebootKKT();
}
