/*
 * Lets the user choose a serial-port or TCP connection and enter the system administrator's
 * password, then sends the wizard to the matching page. FormShow loads the password from the
 * driver, and Next writes it back as both driver passwords before setting NextPageClass.
 */
#include "wizard/page_select_port_type.h"

#include "common/util.h"
#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace wizard {

TfmSelectPortType::TfmSelectPortType(QWidget* parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmSelectPortType"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(20, 20, 20, 20);
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    auto* column = new QVBoxLayout;
    listBox = makeChoiceList(this, column, 360, 120);
    listBox->addItems({QStringLiteral("COM-порт"), QStringLiteral("TCP (Ethernet, WiFi, RNDIS)")});
    auto* row = new QHBoxLayout;
    lbl1 = new QLabel(QStringLiteral("Пароль системного администратора:"), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    edtSysAdminPassword = new SecretEdit(this);
    edtSysAdminPassword->setObjectName(QStringLiteral("edtSysAdminPassword"));
    edtSysAdminPassword->setFixedWidth(110);
    row->addWidget(lbl1);
    row->addSpacing(10);
    row->addWidget(edtSysAdminPassword);
    row->addStretch(1);
    column->addLayout(row);
    centre->addLayout(column);
    centre->addStretch(1);
    l->addLayout(centre);
    l->addStretch(1);
}

// The base handler runs first; any double-click that reaches the page then acts as Next.
void TfmSelectPortType::mouseDoubleClickEvent(QMouseEvent* e)
{
    TParamPage::mouseDoubleClickEvent(e);
    Controller().Next();
}

void TfmSelectPortType::FormShow()
{
    // Row 0 is selected on every show, so an earlier TCP choice is not kept.
    listBox->setCurrentRow(0);
    listBox->setFocus();
    edtSysAdminPassword->setText(QString::number(WizardDriver().SysAdminPassword()));
}

void TfmSelectPortType::Next()
{
    auto& d = WizardDriver();
    d.setSysAdminPassword(
        SecretStrToInt(edtSysAdminPassword->text(), QStringLiteral("Пароль системного администратора")));
    d.setPassword(d.SysAdminPassword());
    auto& c = Controller();
    // Row 0 is the serial port; any other row, including -1 when none is current, means TCP.
    c.IsComConnection = listBox->currentRow() == 0;
    c.NextPageClass = c.IsComConnection ? pc::TfmSearchDevice : pc::TfmTCPParams;
}

} // namespace wizard
