/*
 * Edits the fiscal data operator's connection fields and keeps them as XML templates chosen from a
 * combo box. Each field is filled from the wizard record or, where the record is empty, from
 * register tables. FormShow refills the template list, reads the values, snapshots them into
 * FDefRegParams and only then attaches the combo's change handler. After that the first item
 * restores the snapshot and any other item loads its file. Next validates the edits, copies them
 * into Controller().RegParams and picks the following page; in the operator-link mode it also
 * writes the servers to the register under a DisconnectGuard.
 */
#include "wizard/fmu_ofd_params.h"

#include "common/dialogs.h"
#include "common/errors.h"
#include "common/guard.h"
#include "common/util.h"
#include "wizard/controller.h"
#include "wizard/ofd_template.h"
#include "wizard/page_list.h"
#include "wizard/reg_checks.h"
#include "wizard/wizard_config.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_page_helpers.h"
#include "wizard/wizard_widgets.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace wizard {

namespace {

// The open and the save dialog share this request: both start in the template folder and offer XML
// files first, with an all-files choice as well.
dialogs::FileRequest templateRequest()
{
    dialogs::FileRequest r;
    r.directory = TemplateFolder();
    r.filter = QStringLiteral("*.xml (*.xml);;*.* (*)");
    r.defaultSuffix = QStringLiteral("xml");
    return r;
}

// The built-in tax authority URL: ReadFromKKT falls back to it, and Next asks for confirmation
// when the edit differs from it.
QString taxOfficeDefault() { return QString::fromUtf8(kTaxOfficeUrl); }

// The KM port: 0 when the text is not a number.
int32_t portOrZero(const QString& text)
{
    bool ok = false;
    // The text is trimmed before conversion, so " 9999 " gives 9999, while "" or "12a" fail the
    // conversion and give 0.
    const int32_t port = text.trimmed().toInt(&ok);
    return ok ? port : 0;
}

} // namespace

TfmOFDParams::TfmOFDParams(QWidget* parent) : TParamPage(parent)
{
    auto* l = PageLayout(this, "fmOFDParams", {30, 12, 30, 12});

    auto* templates = new QHBoxLayout;
    templates->addWidget(new QLabel(QStringLiteral("Шаблоны:"), this));
    cbTemplate = new QComboBox(this);
    cbTemplate->setObjectName(QStringLiteral("cbTemplate"));
    cbTemplate->addItem(QStringLiteral("--Выбрать шаблон--"));
    templates->addWidget(cbTemplate, 1);
    auto makeButton = [this](const char* name, const QString& caption, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        return b;
    };
    btnOpenFile = makeButton("btnOpenFile", QStringLiteral("Открыть шаблон..."), QStyle::SP_DialogOpenButton);
    btnSaveFile = makeButton("btnSaveFile", QStringLiteral("Сохранить шаблон..."), QStyle::SP_DialogSaveButton);
    templates->addWidget(btnOpenFile);
    templates->addWidget(btnSaveFile);
    l->addLayout(templates);
    l->addSpacing(8);

    auto* grid = new QGridLayout;
    l->addLayout(grid);
    edtOFDServer = AddEditRow(grid, QStringLiteral("Сервер ОФД (URL):"), "edtOFDServer");
    edtOFDPort = AddEditRow(grid, QStringLiteral("Порт сервера ОФД:"), "edtOFDPort");
    edtOFDName = AddEditRow(grid, QStringLiteral("Имя ОФД:"), "edtOFDName");
    edtOFDUrl = AddEditRow(grid, QStringLiteral("URL ОФД:"), "edtOFDUrl");
    edtINNOFD = AddEditRow(grid, QStringLiteral("ИНН ОФД:"), "edtINNOFD");
    edtTaxOfficeURL = AddEditRow(grid, QStringLiteral("URL налог. органа:"), "edtTaxOfficeURL");
    edtServerKM = AddEditRow(grid, QStringLiteral("Сервер КМ:"), "edtServerKM", 64, &lblServerKM);
    // Only the KM port edit is a DigitsEdit; its label pointer, like the KM server's, is kept so
    // FormShow can enable both rows from the FFD code.
    edtPortKM = AddEditRow(grid, QStringLiteral("Порт сервера КМ:"), "edtPortKM", 0, &lblPortKM, new DigitsEdit(this));
    edtSenderEmail = AddEditRow(grid, QStringLiteral("E-mail отправителя:"), "edtSenderEmail", 64);
    grid->setColumnStretch(1, 1);
    l->addStretch(1);

    // Clearing and refilling the combo, and setting its index from code, also emit
    // currentIndexChanged. The flag stops those changes from loading a template or restoring
    // defaults while the list is rebuilt or before the snapshot exists.
    connect(cbTemplate, &QComboBox::currentIndexChanged, this, guarded([this] {
                if (changeAttached_)
                    cbTemplateChange();
            }));
    connectClick(btnOpenFile, this, &TfmOFDParams::btnOpenFileClick);
    connectClick(btnSaveFile, this, &TfmOFDParams::btnSaveFileClick);
}

void TfmOFDParams::ListTemplates()
{
    // Detached first, because clear() and setCurrentIndex(0) below fire the change signal.
    changeAttached_ = false;
    cbTemplate->clear();
    FFileList.clear();
    cbTemplate->addItem(QStringLiteral("--Выбрать шаблон--"));
    // A missing or empty folder lists nothing; the edits are filled all the same.
    FFileList = ListTemplateFiles(TemplateFolder());
    for (qsizetype i = 0; i < FFileList.size(); ++i)
        cbTemplate->addItem(QFileInfo(FFileList[i]).completeBaseName(), int(i));
    cbTemplate->setCurrentIndex(0);
    // Tall enough to show every entry without scrolling, and never below one item.
    cbTemplate->setMaxVisibleItems(std::max(1, cbTemplate->count()));
}

void TfmOFDParams::FormShow()
{
    ListTemplates();
    TRegParams& p = Controller().RegParams;
    // The operator-link work skips the FFD page: the register's own version decides whether
    // the marking server is set up too.
    if (Controller().IsOFDSettingMode) {
        DisconnectGuard disconnect;
        p.FFD = GetFFDVersion();
    }
    // The server and port edits are usable only with OFDEnabled; ReadFromKKT fills them only in
    // that case too.
    edtOFDServer->setEnabled(p.OFDEnabled);
    edtOFDPort->setEnabled(p.OFDEnabled);
    // The KM rows are enabled only for FFD code 4, but editsInto still copies their edits either
    // way.
    const bool km = p.FFD == 4;
    for (QWidget* w : {static_cast<QWidget*>(edtServerKM), static_cast<QWidget*>(edtPortKM),
                       static_cast<QWidget*>(lblServerKM), static_cast<QWidget*>(lblPortKM)})
        w->setEnabled(km);

    // The order matters: values are read before SaveDefParams snapshots them, and the handler is
    // attached last, so the placeholder item restores exactly what was shown.
    ReadFromKKT();
    SaveDefParams();
    changeAttached_ = true;
}

void TfmOFDParams::ReadFromKKT()
{
    DisconnectGuard disconnect;
    const TRegParams& p = Controller().RegParams;
    if (p.OFDEnabled) {
        SetEditText(edtOFDServer, !p.OFDServer.isEmpty() ? p.OFDServer : ReadTableStr(19, 1, 1));
        SetEditText(edtOFDPort, QString::number(p.OFDPort != 0 ? p.OFDPort : ReadTableInt(19, 1, 2)));
    }
    SetEditText(edtOFDName, !p.OFDName.isEmpty() ? p.OFDName : ReadTableStr(18, 1, 10));
    SetEditText(edtOFDUrl, !p.OFDUrl.isEmpty() ? p.OFDUrl : ReadTableStr(18, 1, 11));
    SetEditText(edtINNOFD, !p.OFDINN.isEmpty() ? p.OFDINN : ReadTableStr(18, 1, 12));
    SetEditText(edtTaxOfficeURL, !p.TaxOfficeURL.isEmpty() ? p.TaxOfficeURL : taxOfficeDefault());
    if (p.FFD == 4) {
        if (p.ServerKM.isEmpty())
            SetEditText(edtServerKM, ReadTableStr(19, 1, 5));
        if (p.PortKM == 0)
            SetEditText(edtPortKM, QString::number(ReadTableInt(19, 1, 6)));
    }
    SetEditText(edtSenderEmail, !p.SenderEmail.isEmpty() ? p.SenderEmail : ReadTableStrOrEmpty(18, 1, 15));
}

int32_t TfmOFDParams::operatorPort() const
{
    // A register without the operator table leaves the port disabled and empty: nothing to convert.
    if (!edtOFDPort->isEnabled() && edtOFDPort->text().isEmpty())
        return 0;
    return StrToInt(edtOFDPort->text(), QStringLiteral("Порт сервера ОФД"));
}

void TfmOFDParams::editsInto(TRegParams& p) const
{
    p.OFDServer = edtOFDServer->text();
    // The operator port goes through the strict conversion of operatorPort, the KM port through
    // the lenient portOrZero, where "abc" becomes 0.
    p.OFDPort = operatorPort();
    p.OFDName = edtOFDName->text();
    p.OFDUrl = edtOFDUrl->text();
    p.OFDINN = edtINNOFD->text();
    p.TaxOfficeURL = edtTaxOfficeURL->text();
    p.ServerKM = edtServerKM->text();
    p.PortKM = portOrZero(edtPortKM->text());
    p.SenderEmail = edtSenderEmail->text();
}

// Only the nine operator fields of FDefRegParams are ever written; its other fields keep their
// defaults.
void TfmOFDParams::SaveDefParams() { editsInto(FDefRegParams); }

void TfmOFDParams::RestoreDefParams()
{
    const TRegParams& d = FDefRegParams;
    SetEditText(edtOFDServer, d.OFDServer);
    // Ports are shown as numbers, so a snapshot port of 0 comes back as the text "0", not as an
    // empty edit.
    SetEditText(edtOFDPort, QString::number(d.OFDPort));
    SetEditText(edtOFDName, d.OFDName);
    SetEditText(edtOFDUrl, d.OFDUrl);
    SetEditText(edtINNOFD, d.OFDINN);
    SetEditText(edtTaxOfficeURL, d.TaxOfficeURL);
    SetEditText(edtServerKM, d.ServerKM);
    SetEditText(edtPortKM, QString::number(d.PortKM));
    SetEditText(edtSenderEmail, d.SenderEmail);
}

// The same copy as SaveDefParams, but into the shared record that later pages read.
void TfmOFDParams::SaveToKKT() { editsInto(Controller().RegParams); }

void TfmOFDParams::LoadTemplate(const QString& fileName)
{
    // A file that cannot be loaded leaves the edits as they were.
    const std::optional<OFDTemplate> t = LoadOFDTemplate(fileName);
    if (!t)
        return;
    // The edits are listed in the order SaveTemplate writes them, so entry i of a template fills
    // edits[i].
    QLineEdit* const edits[] = {edtOFDServer,    edtOFDPort,  edtOFDName, edtOFDUrl,     edtINNOFD,
                                edtTaxOfficeURL, edtServerKM, edtPortKM,  edtSenderEmail};
    for (size_t i = 0; i < t->size(); ++i)
        SetEditText(edits[i], (*t)[i]);
}

void TfmOFDParams::SaveTemplate(const QString& fileName)
{
    // The edits' raw texts are saved, the ports included, in the order LoadTemplate reads them
    // back.
    SaveOFDTemplate(fileName,
                    {edtOFDServer->text(), edtOFDPort->text(), edtOFDName->text(), edtOFDUrl->text(), edtINNOFD->text(),
                     edtTaxOfficeURL->text(), edtServerKM->text(), edtPortKM->text(), edtSenderEmail->text()});
}

void TfmOFDParams::cbTemplateChange()
{
    // Only the placeholder is listed, so there is nothing to load or restore.
    if (cbTemplate->count() <= 1)
        return;
    const int index = cbTemplate->currentIndex();
    // The placeholder brings back the values shown when the page was opened.
    if (index == 0) {
        RestoreDefParams();
        return;
    }
    // The item's data, not its position, picks the file; the bounds check skips any item whose
    // data names no listed file.
    const int file = cbTemplate->itemData(index).toInt();
    if (index > 0 && file >= 0 && file < FFileList.size())
        LoadTemplate(FFileList[file]);
}

void TfmOFDParams::btnOpenFileClick()
{
    // A cancelled dialog gives an empty name and changes nothing.
    const QString fileName = dialogs::current().openFileName(this, templateRequest());
    if (!fileName.isEmpty())
        LoadTemplate(fileName);
}

void TfmOFDParams::btnSaveFileClick()
{
    // The dialog opens in the template folder, made for the first template saved.
    QDir().mkpath(TemplateFolder());
    const QString fileName = dialogs::current().saveFileName(this, templateRequest());
    if (fileName.isEmpty())
        return;
    SaveTemplate(fileName);
    // A template saved in the folder is listed at once, chosen, as the edits show it.
    const bool attached = changeAttached_;
    ListTemplates();
    // A file saved outside the template folder is not found here, and the list stays at its
    // placeholder.
    const qsizetype saved = FFileList.indexOf(QFileInfo(fileName).absoluteFilePath());
    if (saved >= 0)
        cbTemplate->setCurrentIndex(int(saved) + 1);
    changeAttached_ = attached;
}

void TfmOFDParams::Next()
{
    auto& c = Controller();
    const TRegParams& p = c.RegParams;
    if (p.OFDEnabled) {
        RequireText(edtOFDServer, QStringLiteral("Сервер ОФД"));
        RequireText(edtOFDPort, QStringLiteral("Порт сервера ОФД"));
    }
    RequireText(edtOFDName, QStringLiteral("Имя ОФД"));
    RequireText(edtOFDUrl, QStringLiteral("URL ОФД"));
    RequireText(edtINNOFD, QStringLiteral("ИНН ОФД"));
    RequireText(edtTaxOfficeURL, QStringLiteral("URL налог. органа"));
    // A tax authority URL other than the built-in one needs confirmation; Cancel, the default,
    // ends in an error that keeps the user on the page.
    if (edtTaxOfficeURL->text() != taxOfficeDefault() &&
        !dialogs::current().question(
            this, dialogs::MessageKind::WarningOkCancelDefaultCancel, QStringLiteral("Внимание!"),
            QStringLiteral("URL налогового органа отличается от \r\n\"%1\"\r\nПродолжить?").arg(taxOfficeDefault())))
        throw UserError(QStringLiteral("Исправьте URL налогового органа"));
    // The KM fields are required only for FFD code 4, the case in which FormShow enabled them.
    if (p.FFD == 4) {
        RequireText(edtServerKM, QStringLiteral("Сервер KM"));
        RequireText(edtPortKM, QStringLiteral("Порт сервера KM"));
    }
    RequireText(edtSenderEmail, QStringLiteral("E-mail отправителя"));
    if (!SenderEmailValid(edtSenderEmail->text()))
        throw UserError(QStringLiteral("Введен некорректный E-mail отправителя"));
    // The INN is trimmed for the check only; the record gets the edit's text as typed.
    switch (ValidINN(edtINNOFD->text().trimmed())) {
    case InnCheck::Valid: break;
    case InnCheck::Invalid: throw UserError(QStringLiteral("ИНН ОФД не валидный!"));
    case InnCheck::NotDigits: throw UserError(QStringLiteral("Ошибка в ИНН ОФД"));
    }
    // Reached only when no check above has thrown, so a rejected page leaves the record unchanged.
    SaveToKKT();
    if (!c.IsOFDSettingMode) {
        c.NextPageClass = pc::TfmUserParams;
        return;
    }
    // The operator-link work writes the servers now, as a registration does, so that the link
    // check and the exchange state test the server chosen here.
    bool newLayout = false;
    {
        DisconnectGuard disconnect;
        WriteOperatorServers(p);
        newLayout = IsNewTableModel();
    }
    if (!newLayout) {
        c.NextPageClass = pc::TfmSelectNetType;
        return;
    }
    // On the new table layout table 16 is the automatic device's: the network pages would write
    // the wired network's settings over it.
    dialogs::information(
        QStringLiteral("Настройки ОФД записаны в ККТ.\r\nСеть этой ККТ из мастера не настраивается."), this);
    c.NextPageClass = pc::TfmOFDExchangeState;
}

} // namespace wizard
