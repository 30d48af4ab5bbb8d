/*
 * The work-mode page: check boxes for tax systems, agent flags and two bytes of work modes, plus a
 * re-registration reason, extended reason codes and a time zone. Each box group maps to a byte
 * through makeBoxes and maskOf, with bit i for box i unless a bit table is given. FormShow enables
 * boxes by FFD and registration kind, and fills them from RegParams, where 255 means no stored
 * value, or from the register. Next validates, may write the time zone to the register, stores the
 * masks in RegParams, and moves to TfmFiscalizationBefore.
 */
#include "wizard/fmu_work_mode.h"

#include "common/dialogs.h"
#include "common/errors.h"
#include "common/guard.h"
#include "wizard/controller.h"
#include "wizard/fmu_reason_codes.h"
#include "wizard/page_list.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_page_helpers.h"
#include "wizard/wizard_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wizard {

namespace {

// Eleven named zones plus an empty last entry. Next writes the combo index plus one, so the first
// zone is written as 1.
const char* const kTimeZones[] = {
    "1-я часовая зона (МСК-1, UTC+2)",   "2-я часовая зона (МСК, UTC+3)",     "3-я часовая зона (МСК+1, UTC+4)",
    "4-я часовая зона (МСК+2, UTC+5)",   "5-я часовая зона (МСК+3, UTC+6)",   "6-я часовая зона (МСК+4, UTC+7)",
    "7-я часовая зона (МСК+5, UTC+8)",   "8-я часовая зона (МСК+6, UTC+9)",   "9-я часовая зона (МСК+7, UTC+10)",
    "10-я часовая зона (МСК+8, UTC+11)", "11-я часовая зона (МСК+9, UTC+12)", ""};

// One hint per named zone, in the same order as kTimeZones; the empty last zone has none.
const char* const kTimeZoneHints[] = {
    "1-я часовая зона (МСК-1, московское время минус 1 час, UTC+2):\r\nКалининградская область",
    "2-я часовая зона (МСК, московское время, UTC+3):\r\nРеспублика Адыгея (Адыгея), Республика Дагестан, Донецкая "
    "Народная Республика, Республика Ингушетия,\r\nКабардино-Балкарская Республика, Республика Калмыкия, "
    "Карачаево-Черкесская Республика\r\nРеспублика Карелия, Республика Коми, Республика Крым, Луганская Народная "
    "Республика,\r\nРеспублика Марий Эл, Республика Мордовия, Республика Северная Осетия - Алания,\r\nРеспублика "
    "Татарстан (Татарстан), Чеченская Республика, Чувашская Республика - Чувашия,\r\nКраснодарский край, "
    "Ставропольский край, Архангельская область, Белгородская область,\r\nБрянская область, Владимирская "
    "область, Волгоградская область, Вологодская область,\r\nВоронежская область, Запорожская область, Ивановская "
    "область, Калужская область,\r\nКировская область, Костромская область, Курская область, Ленинградская "
    "область,\r\nЛипецкая область, Московская область, Мурманская область, Нижегородская область,\r\nНовгородская "
    "область, Орловская область, Пензенская область, Псковская область,\r\nРостовская область, Рязанская область, "
    "Смоленская область, Тамбовская область,\r\nТверская область, Тульская область, Херсонская область, "
    "Ярославская область,\r\nгорода федерального значения Москва, Санкт-Петербург, Севастополь и Ненецкий "
    "автономный округ",
    "3-я часовая зона (МСК+1, московское время плюс 1 час, UTC+4):\r\nУдмуртская Республика, Астраханская "
    "область, Самарская область, Саратовская область и Ульяновская область",
    "4-я часовая зона (МСК+2, московское время плюс 2 часа, UTC+5):\r\nРеспублика Башкортостан, Пермский край, "
    "Курганская область,\r\nОренбургская область, Свердловская область, Тюменская область,\r\nЧелябинская "
    "область, Ханты-Мансийский автономный округ - Югра и Ямало-Ненецкий автономный округ",
    "5-я часовая зона (МСК+3, московское время плюс 3 часа, UTC+6): Омская область",
    "6-я часовая зона (МСК+4, московское время плюс 4 часа, UTC+7):\r\nРеспублика Алтай, Республика Тыва, "
    "Республика Хакасия, Алтайский край,\r\nКрасноярский край, Кемеровская область, Новосибирская область и "
    "Томская область",
    "7-я часовая зона (МСК+5, московское время плюс 5 часов, UTC+8): Республика Бурятия и Иркутская область",
    "8-я часовая зона (МСК+6, московское время плюс 6 часов, UTC+9):\r\nРеспублика Саха (Якутия) (Алданский, "
    "Амгинский, Анабарский,\r\nБулунский, Верхневилюйский, Вилюйский, Горный, Жиганский национальный "
    "эвенкийский,\r\nКобяйский, Ленский, Мегино-Кангаласский, Мирнинский, Намский, Нерюнгринский,\r\nНюрбинский, "
    "Олекминский, Оленекский эвенкийский национальный, Сунтарский,\r\nТаттинский, Томпонский, Усть-Алданский, "
    "Усть-Майский, Хангаласский,\r\nЧурапчинский и Эвено-Бытантайский улусы (районы), город республиканского "
    "значения Якутск), Забайкальский край и Амурская область",
    "9-я часовая зона (МСК+7, московское время плюс 7 часов, UTC+10):\r\nРеспублика Саха (Якутия) (Верхоянский, "
    "Оймяконский и Усть-Янский улусы (районы),\r\nПриморский край, Хабаровский край и Еврейская автономная "
    "область",
    "10-я часовая зона (МСК+8, московское время плюс 8 часов, UTC+11):\r\nРеспублика Саха (Якутия) (Абыйский, "
    "Аллаиховский, Верхнеколымский,\r\nМомский, Нижнеколымский и Среднеколымский улусы (районы),\r\nМагаданская "
    "область, Сахалинская область",
    "11-я часовая зона (МСК+9, московское время плюс 9 часов, UTC+12): Камчатский край и Чукотский автономный "
    "округ"};

// These boxes take their mask bits and name suffixes from kTaxBits, not from their position.
const char* const kTaxCaptions[] = {"ОСН", "УСН доход", "УСН доход минус расход", "ЕСХН", "ПСН"};
const char* const kWorkModeCaptions[] = {"Шифрование",
                                         "Автономный режим",
                                         "Автоматический режим",
                                         "Применение в сфере услуг",
                                         "Режим БСО",
                                         "Применение в Интернет",
                                         "ККТ в общественном питании (ФФД 1.2 + ОСУ)",
                                         "Опт. торговля с организациями и ИП (ФФД 1.2 + ОСУ)"};
const char* const kWorkModeExCaptions[] = {"Продажа подакцизных товаров",
                                           "Проведение азартных игр",
                                           "Проведение лотереи",
                                           "Установка принтера в автомате",
                                           "Торговля маркиров. товарами (ФФД 1.2)",
                                           "Ломбардная деятельность (ФФД 1.2)",
                                           "Страховая деятельность (ФФД 1.2)",
                                           "ККТ с торговым автоматом (ФФД 1.2 + ОСУ)"};
// Seven agent boxes, mapped to bits 0 to 6; FormShow reads back the same seven bits.
const char* const kAgentCaptions[] = {"Банк. плат. агент", "Банк. плат. субагент", "Плат. агент", "Плат. субагент",
                                      "Поверенный",        "Комиссионер",          "Агент"};

// Asked when the firmware status call returns 55 or 51.
const QString kOsuFirmware = QStringLiteral("Текущая прошивка ККТ \r\nне поддерживает следующие параметры: \r\n ККТ в "
                                            "обществ. питании,\r\n Опт. торговля с организациями и ИП,\r\n ККТ с "
                                            "торговым автоматом.\r\nПродолжить в любом случае?");
const QString kOsuStorage =
    QStringLiteral("ФН не поддерживает ОСУ.\r\nСледующие параметры не поддерживаются:\r\n ККТ в "
                   "обществ. питании,\r\n Опт. торговля с организациями и ИП,\r\n ККТ с "
                   "торговым автоматом.\r\nПродолжить в любом случае?");

// Creates one box per caption in the given layout. The object name is the prefix plus names[i]
// when a table is given, or plus i otherwise; for example, chkAgent with no table gives chkAgent0
// to chkAgent6.
template <size_t N>
void makeBoxes(QWidget* parent, QVBoxLayout* into, std::array<QCheckBox*, N>& boxes, const char* const (&captions)[N],
               const char* prefix, const int* names = nullptr)
{
    for (size_t i = 0; i < N; ++i) {
        boxes[i] = new QCheckBox(QString::fromUtf8(captions[i]), parent);
        boxes[i]->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(names ? names[i] : int(i)));
        into->addWidget(boxes[i]);
    }
}

// ORs in bit bits[i], or bit i without a table, for each checked box. Example: agent boxes 0 and 2
// checked give 1 + 4 = 5. Bit positions must stay below 8 to fit the byte.
template <size_t N>
uint8_t maskOf(const std::array<QCheckBox*, N>& boxes, const int* bits = nullptr)
{
    uint8_t mask = 0;
    for (size_t i = 0; i < N; ++i)
        if (boxes[i]->isChecked())
            mask = uint8_t(mask | (1u << (bits ? bits[i] : int(i))));
    return mask;
}

} // namespace

// Index -1 (no zone chosen) and 11 (the empty entry) both fall outside the hint table and get the
// generic prompt.
QString TimeZoneHint(int index)
{
    if (index < 0 || index >= int(std::size(kTimeZoneHints)))
        return QStringLiteral("Выберите часовой пояс, если необходимо");
    return QString::fromUtf8(kTimeZoneHints[index]);
}

TfmWorkMode::TfmWorkMode(QWidget* parent) : TParamPage(parent)
{
    auto* l = PageLayout(this, "fmWorkMode", {16, 8, 16, 8});
    auto* columns = new QHBoxLayout;
    l->addLayout(columns);

    auto* first = new QVBoxLayout;
    // Tax boxes are named and bit-mapped through kTaxBits, so their mask bits need not run 0 to 4.
    makeBoxes(this, first, chkTax, kTaxCaptions, "chkTax", kTaxBits);
    first->addSpacing(8);
    lblAgent = MakeLabel(this, QStringLiteral("Признак агента (ФФД 1.05)"), "lblAgent");
    first->addWidget(lblAgent);
    makeBoxes(this, first, chkAgent, kAgentCaptions, "chkAgent");
    first->addStretch(1);
    columns->addLayout(first);

    auto* second = new QVBoxLayout;
    makeBoxes(this, second, chkWorkMode, kWorkModeCaptions, "chkWorkMode");
    auto* automat = new QGridLayout;
    edtAutomatNumber = AddEditRow(automat, QStringLiteral("Номер автомата:"), "edtAutomatNumber", 20);
    second->addLayout(automat);
    second->addStretch(1);
    columns->addLayout(second);

    auto* third = new QVBoxLayout;
    makeBoxes(this, third, chkWorkModeEx, kWorkModeExCaptions, "chkWorkModeEx");
    third->addStretch(1);
    columns->addLayout(third);

    auto* grid = new QGridLayout;
    l->addLayout(grid);
    cbReasonCode = new QComboBox(this);
    cbReasonCode->addItems({QStringLiteral("2. Замена ОФД"), QStringLiteral("3. Изменение реквизитов"),
                            QStringLiteral("4. Изменение настроек ККТ")});
    lblReasonCode = AddRow(grid, QStringLiteral("Код причины перерегистрации:"), cbReasonCode, "cbReasonCode");
    edtReasonCodes = AddEditRow(grid, QStringLiteral("Расширенн. коды причин изменения сведений о ККТ (ФФД 1.2):"),
                                "edtReasonCodes", 20, &lblReasonCodes, new DigitsEdit(this));
    // Starts at 0, which reasonCodesEx treats as no extended codes. The edit can still hold more
    // digits than 32 bits allow, which reasonCodesEx rejects.
    edtReasonCodes->setText(QStringLiteral("0"));
    btnSelectReasonCodes = new QPushButton(QStringLiteral("Выбрать коды..."), this);
    btnSelectReasonCodes->setObjectName(QStringLiteral("btnSelectReasonCodes"));
    btnSelectReasonCodes->setAutoDefault(false);
    // The button shares the row just added for the extended codes, in the third column.
    grid->addWidget(btnSelectReasonCodes, grid->rowCount() - 1, 2);
    cbTimeZone = new QComboBox(this);
    for (const char* zone : kTimeZones)
        cbTimeZone->addItem(QString::fromUtf8(zone));
    AddRow(grid, QStringLiteral("Часовая зона:"), cbTimeZone, "cbTimeZone");
    grid->setColumnStretch(1, 1);

    fmReasonCodes = new TfmReasonCodes(this);
    fmReasonCodes->hide();
    // The dialog runner is a replaceable member: btnSelectReasonCodesClick calls through it rather
    // than opening the dialog directly.
    ExecReasonCodes = [](TfmReasonCodes& dialog) { return dialogs::exec(dialog) == QDialog::Accepted; };

    // Only the third work-mode box reacts to clicks: a click resets the time zone and enables the
    // automat number edit when the box is checked.
    connect(chkWorkMode[2], &QCheckBox::clicked, this, [this] { UpdateAutomat(); });
    connect(cbTimeZone, &QComboBox::currentIndexChanged, this,
            [this](int index) { cbTimeZone->setToolTip(TimeZoneHint(index)); });
    connectClick(btnSelectReasonCodes, this, &TfmWorkMode::btnSelectReasonCodesClick);
}

void TfmWorkMode::UpdateAutomat()
{
    // Each call clears the time zone choice, so after any click on the automat box or any FormShow
    // the zone must be picked again.
    cbTimeZone->setCurrentIndex(-1);
    cbTimeZone->setToolTip(TimeZoneHint(-1));
    edtAutomatNumber->setEnabled(chkWorkMode[2]->isChecked());
}

void TfmWorkMode::showTax(uint8_t mask)
{
    // Box i is checked when bit kTaxBits[i] of the mask is set, so showTax(0) clears them all.
    for (size_t i = 0; i < chkTax.size(); ++i)
        chkTax[i]->setChecked(mask & (1u << kTaxBits[i]));
}

void TfmWorkMode::showWorkMode(uint8_t mask)
{
    for (int bit = 0; bit < 8; ++bit)
        chkWorkMode[size_t(bit)]->setChecked(mask & (1u << bit));
}

void TfmWorkMode::showWorkModeEx(uint8_t mask, bool ffd12)
{
    // Without ffd12 only the first four boxes are set; the other four keep their state, and
    // FormShow disables them.
    for (int bit = 0; bit < (ffd12 ? 8 : 4); ++bit)
        chkWorkModeEx[size_t(bit)]->setChecked(mask & (1u << bit));
}

void TfmWorkMode::FormShow()
{
    UpdateAutomat();
    const TRegParams& p = Controller().RegParams;
    // FFD values of 4 and up unlock the last four extended boxes and work-mode boxes 6 and 7.
    const bool ffd12 = p.FFD >= 4;
    for (QWidget* w : {static_cast<QWidget*>(chkWorkModeEx[4]), static_cast<QWidget*>(chkWorkModeEx[5]),
                       static_cast<QWidget*>(chkWorkModeEx[6]), static_cast<QWidget*>(chkWorkModeEx[7]),
                       static_cast<QWidget*>(chkWorkMode[6]), static_cast<QWidget*>(chkWorkMode[7])})
        w->setEnabled(ffd12);
    for (QWidget* w : {static_cast<QWidget*>(cbReasonCode), static_cast<QWidget*>(lblReasonCode),
                       static_cast<QWidget*>(edtReasonCodes), static_cast<QWidget*>(lblReasonCodes),
                       static_cast<QWidget*>(btnSelectReasonCodes)})
        w->setEnabled(!p.FirstTime);
    // The agent group is active only when FFD equals 2.
    lblAgent->setEnabled(p.FFD == 2);
    for (QCheckBox* box : chkAgent)
        box->setEnabled(p.FFD == 2);

    {
        DisconnectGuard disconnect;
        // A stored 255 shows as no boxes checked; for re-registration, the register's values may
        // replace it below.
        showTax(p.TaxSystem == 255 ? 0 : p.TaxSystem);
        showWorkMode(p.WorkMode == 255 ? 0 : p.WorkMode);
        // An unset extended mode clears all eight boxes, including the ones disabled above.
        if (p.WorkModeEx == 255)
            showWorkModeEx(0, true);
        else
            showWorkModeEx(p.WorkModeEx, ffd12);
        // The agent mask is read from a register table cell only when RegParams holds 255.
        const int agent = p.Agent == 255 ? ReadTableIntOrZero(18, 1, 16) : p.Agent;
        for (int bit = 0; bit < 7; ++bit)
            chkAgent[size_t(bit)]->setChecked(agent & (1 << bit));

        // The reason choice is shown only in re-registration without a new storage. It is enabled
        // for every re-registration, and Next stores its index in every case.
        const bool reason = !p.FirstTime && !p.NewFN;
        cbReasonCode->setVisible(reason);
        lblReasonCode->setVisible(reason);

        // Re-registration reads the automat number and extended modes from the register unless
        // IsModel19 holds. Work mode and tax system come from the driver only when RegParams hold
        // 255 and the fiscalization result call returns 0.
        if (!p.FirstTime) {
            if (p.OFDEnabled && !IsModel19())
                SetEditText(edtAutomatNumber, ReadTableStr(24, 1, 1));
            // This overwrites the extended boxes just shown from RegParams.
            if (!IsModel19())
                showWorkModeEx(uint8_t(ReadTableIntOrZero(18, 1, 21)), ffd12);
            auto& d = WizardDriver();
            if (d.FNGetFiscalizationResult() == 0) {
                if (p.WorkMode == 255)
                    showWorkMode(uint8_t(d.WorkMode()));
                if (p.TaxSystem == 255)
                    showTax(uint8_t(d.TaxType()));
            }
        }
    }
    // Called again because the reads above may have changed the third work-mode box; it also
    // clears the zone once more.
    UpdateAutomat();
}

uint32_t TfmWorkMode::reasonCodesEx() const
{
    // Empty text counts as 0. Example: "4294967295" passes, while "4294967296" or "12a" throws
    // UserError.
    const QString text = edtReasonCodes->text().trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    if (!ok || value > 0xFFFFFFFFull)
        throw UserError(
            QStringLiteral("Некорректное значение в поле\r\n\"Расширенн. коды причин изменения сведений о ККТ\""));
    return uint32_t(value);
}

void TfmWorkMode::btnSelectReasonCodesClick()
{
    // A bad edit value throws here, before the dialog opens.
    fmReasonCodes->SetCode(reasonCodesEx());
    // The edit changes only when the dialog is accepted.
    if (ExecReasonCodes(*fmReasonCodes))
        edtReasonCodes->setText(QString::number(fmReasonCodes->GetCode()));
}

void TfmWorkMode::Next()
{
    auto& c = Controller();
    TRegParams& p = c.RegParams;
    // At least one tax box is required; every other group may be left empty.
    const uint8_t tax = maskOf(chkTax, kTaxBits);
    if (tax == 0)
        throw UserError(QStringLiteral("Внимание!\r\nВыберите систему налогообложения"));
    // The extended reasons count only in a re-registration; a first one does not read the edit.
    const uint32_t reasonsEx = p.FirstTime ? 0 : reasonCodesEx();
    // With FFD 4, a re-registration needs at least one extended code.
    if (p.FFD == 4 && reasonsEx == 0 && !p.FirstTime)
        throw UserError(QStringLiteral("Внимание!\r\nНе выбрана ни один из расширенных кодов\r\nпричин изменения "
                                       "сведений о ККТ.\r\nЕсли причины нет в списке, укажите \"32. Иные причины\""));
    {
        DisconnectGuard disconnect;
        // The support check runs only when one of the three boxes whose captions mention ОСУ is
        // checked.
        if (chkWorkModeEx[7]->isChecked() || chkWorkMode[6]->isChecked() || chkWorkMode[7]->isChecked()) {
            auto& d = WizardDriver();
            const int32_t code = d.FNGetOSUSupportStatus();
            QString question;
            // Codes 55 or 51 take precedence over the storage status. If the user refuses either
            // question, SilentAbort is thrown and RegParams are left unchanged.
            if (code == 55 || code == 51)
                question = kOsuFirmware;
            else if (d.FNOSUSupportStatus() == 255)
                question = kOsuStorage;
            if (!question.isEmpty() &&
                !dialogs::current().question(this, dialogs::MessageKind::WarningOkCancelDefaultCancel,
                                             QStringLiteral("Внимание"), question))
                throw SilentAbort();
        }
        // The time zone is written with the registration's data: not after the registration
        // of this pass (the page before it says that later changes are not written), and not
        // into a register whose storage would refuse the registration.
        if (cbTimeZone->currentIndex() >= 0 && !c.Registered) {
            // CheckStoragePhase runs just before the write, and the zone is written as index + 1.
            CheckStoragePhase(p);
            WriteTableValue(17, 1, 66, cbTimeZone->currentIndex() + 1);
        }
    }
    // Everything below is stored only after all checks and the optional zone write have passed, so
    // a throw above leaves RegParams as they were.
    p.WorkMode = maskOf(chkWorkMode);
    p.WorkModeEx = maskOf(chkWorkModeEx);
    p.TaxSystem = tax;
    p.AutomatNumber = edtAutomatNumber->text();
    // Combo index 0 stores reason 2, matching the "2." caption. The index is stored even while the
    // box is hidden.
    p.ReasonCode = cbReasonCode->currentIndex() + 2;
    // Agent bits are stored even when the boxes were disabled because FFD is not 2.
    p.Agent = maskOf(chkAgent);
    p.ReasonCodesEx = reasonsEx;
    c.NextPageClass = pc::TfmFiscalizationBefore;
}

} // namespace wizard
