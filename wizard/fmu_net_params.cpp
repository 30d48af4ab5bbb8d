/*
 * Shared base of the network pages. The constructor builds an optional DHCP box, four labelled
 * address edits, a port edit and a hint. The helpers enable or disable the address rows with DHCP,
 * load the wired address and port from the register, parse the edits and write them back. A
 * subclass calls LoadWired in FormShow, and in Next it calls ParseWired before WriteWired, so a
 * bad edit stops the page before anything is written.
 */
#include "wizard/fmu_net_params.h"

#include "common/dialogs.h"
#include "wizard/wizard_config.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_widgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace wizard {

TNetParamsPage::TNetParamsPage(const QString& hint, bool withDHCP, QWidget* parent) : TParamPage(parent)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(40, 16, 40, 12);
    form_ = new QFormLayout;
    if (withDHCP) {
        chkDHCP = new QCheckBox(QStringLiteral("Использовать DHCP"), this);
        chkDHCP->setObjectName(QStringLiteral("chkDHCP"));
        // This starts ticked, so a subclass's FormShow must set the real state and call ApplyDHCP
        // itself. The clicked signal fires only on a user click, not on setChecked.
        chkDHCP->setChecked(true);
        form_->addRow(chkDHCP);
        // Each click re-applies the enabled state of the address rows at once.
        connect(chkDHCP, &QCheckBox::clicked, this, [this] { ApplyDHCP(); });
    }
    auto addAddress = [this](QLabel*& label, IpAddressEdit*& edit, const char* labelName, const char* editName,
                             const QString& caption) {
        label = new QLabel(caption, this);
        label->setObjectName(QString::fromLatin1(labelName));
        edit = new IpAddressEdit(this);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setFixedWidth(160);
        addAddressRow(form_, label, edit);
    };
    addAddress(lbl1, ipStatic, "lbl1", "ipStatic", QStringLiteral("IP адрес:"));
    addAddress(lbl2, ipMask, "lbl2", "ipMask", QStringLiteral("Маска:"));
    addAddress(lbl3, ipGateway, "lbl3", "ipGateway", QStringLiteral("Шлюз:"));
    addAddress(lbl4, ipDNS, "lbl4", "ipDNS", QStringLiteral("DNS:"));
    edtTCPPort = new DigitsEdit(this);
    edtTCPPort->setObjectName(QStringLiteral("edtTCPPort"));
    edtTCPPort->setText(QString::fromLatin1(kDefaultTcpPort));
    edtTCPPort->setFixedWidth(80);
    form_->addRow(QStringLiteral("Порт:"), edtTCPPort);
    l->addLayout(form_);
    l->addSpacing(12);
    lblHint = new QLabel(hint, this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setWordWrap(true);
    l->addWidget(lblHint);
    l->addStretch(1);
}

// Without a DHCP box this is always false, so ApplyDHCP leaves every address row enabled.
bool TNetParamsPage::DHCPChecked() const { return chkDHCP && chkDHCP->isChecked(); }

void TNetParamsPage::ApplyDHCP()
{
    const bool enabled = !DHCPChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{ipStatic, ipMask, ipGateway, ipDNS, lbl1, lbl2, lbl3, lbl4})
        w->setEnabled(enabled);
}

void TNetParamsPage::ReportWritten(const QString& kind)
{
    dialogs::information(
        QStringLiteral("Настройки %1 успешно записаны.\r\nПерезагрузите устройство и нажмите \"ОК\"").arg(kind), this);
}

void TNetParamsPage::LoadWired()
{
    // The gateway starts at field 7, before the mask at field 11, and the DNS at 15. WriteWired
    // uses the same layout.
    ipStatic->setText(ReadAddressFields(3));
    ipGateway->setText(ReadAddressFields(7));
    ipMask->setText(ReadAddressFields(11));
    ipDNS->setText(ReadAddressFields(15));
    edtTCPPort->setText(QString::number(ReadTableInt(21, 1, 4)));
}

TNetParamsPage::WiredAddress TNetParamsPage::ParseWired() const
{
    WiredAddress a;
    a.address = ParseIPv4(ipStatic->text(), QStringLiteral("IP адрес"));
    a.mask = ParseIPv4(ipMask->text(), QStringLiteral("Маска"));
    // The DNS edit is not parsed: WriteWired writes no DNS.
    a.gateway = ParseIPv4(ipGateway->text(), QStringLiteral("Шлюз"));
    return a;
}

void TNetParamsPage::WriteWired(const WiredAddress& a)
{
    // The field order here matches LoadWired, so a written address reads back into the same edits.
    WriteAddressFields(3, a.address);
    WriteAddressFields(7, a.gateway);
    WriteAddressFields(11, a.mask);
}

} // namespace wizard
