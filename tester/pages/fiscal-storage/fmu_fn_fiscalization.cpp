/*
 * Builds the register's registration and reregistration reports and reads back the fiscalization
 * results. The tax, work-mode and extended-mode check boxes each make up a byte, one box per bit.
 * Clicking a box rewrites the read-only number fields. BuildReport sends those fields with the INN
 * and RNM to the driver. Outside Model type 2 it also writes the extended mode and the reason
 * codes into the FS table, then builds the report under a raised timeout. The result queries go
 * the other way: AddResults lists the driver's values and sets the fields and boxes from them.
 * When any box marked "*" is checked, CheckAndQueryforOSU asks the driver about OSU before a
 * report begins or is built, and lets the user cancel.
 */
#include "tester/pages/fiscal-storage/fmu_fn_fiscalization.h"

#include "common/bin_utils.h"
#include "common/code_pages.h"
#include "common/dialogs.h"
#include "common/edit_limit.h"
#include "common/errors.h"
#include "common/format_settings.h"
#include "common/guard.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/pages/fiscal-storage/fmu_fn.h"
#include "tester/reason_codes_dialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <limits>

namespace {

const char* const kOsuHint = "Требуется ФФД 1.2 и ФН с поддержкой ОСУ";
const char* const kTimeZoneHint = "Часовая зона места (адреса) расчетов";

// The driver's Timeout raised to at least 10 s for the life of the scope, then restored.
class TimeoutScope {
public:
    // The saved timeout is raised only when it is below 10000: 3000 becomes 10000 and goes back to
    // 3000 later, while 15000 is left as it is.
    explicit TimeoutScope(TDriver& d) : d_(d), saved_(d.Timeout())
    {
        if (saved_ < 10000)
            d_.setTimeout(10000);
    }
    ~TimeoutScope()
    {
        // An exception leaving a destructor during unwinding would call std::terminate, so a
        // failed restore is swallowed here.
        try {
            d_.setTimeout(saved_);
        } catch (...) {
            // a component failure while unwinding; the first failure is the one reported
        }
    }
    // Copying is deleted so that exactly one scope restores the saved value.
    TimeoutScope(const TimeoutScope&) = delete;
    TimeoutScope& operator=(const TimeoutScope&) = delete;

private:
    TDriver& d_;
    int32_t saved_;
};

} // namespace

namespace fmuFNFiscalization {

// Builds 11 names from the index i, with the Moscow offset i - 1 and the UTC offset i + 2. For
// example, i 0 gives "1-я часовая зона (МСК-1, UTC+2)", i 1 gives "МСК" with no offset, and i 3
// gives "МСК+2, UTC+5". BuildReport writes the chosen index plus one.
QStringList TimeZoneNames()
{
    QStringList names;
    for (int i = 0; i < 11; ++i) {
        const int msk = i - 1;
        const QString offset = msk == 0 ? QString() : (msk > 0 ? QStringLiteral("+%1").arg(msk) : QString::number(msk));
        names << QStringLiteral("%1-я часовая зона (МСК%2, UTC+%3)").arg(i + 1).arg(offset).arg(i + 2);
    }
    return names;
}

QString TimeZoneHint(int index)
{
    static const char* const hints[] = {
        "1-я часовая зона (МСК-1, московское время минус 1 час, UTC+2):\nКалининградская область",
        "2-я часовая зона (МСК, московское время, UTC+3):\n"
        "Республика Адыгея (Адыгея), Республика Дагестан, Донецкая Народная Республика, Республика Ингушетия,\n"
        "Кабардино-Балкарская Республика, Республика Калмыкия, Карачаево-Черкесская Республика\n"
        "Республика Карелия, Республика Коми, Республика Крым, Луганская Народная Республика,\n"
        "Республика Марий Эл, Республика Мордовия, Республика Северная Осетия - Алания,\n"
        "Республика Татарстан (Татарстан), Чеченская Республика, Чувашская Республика - Чувашия,\n"
        "Краснодарский край, Ставропольский край, Архангельская область, Белгородская область,\n"
        "Брянская область, Владимирская область, Волгоградская область, Вологодская область,\n"
        "Воронежская область, Запорожская область, Ивановская область, Калужская область,\n"
        "Кировская область, Костромская область, Курская область, Ленинградская область,\n"
        "Липецкая область, Московская область, Мурманская область, Нижегородская область,\n"
        "Новгородская область, Орловская область, Пензенская область, Псковская область,\n"
        "Ростовская область, Рязанская область, Смоленская область, Тамбовская область,\n"
        "Тверская область, Тульская область, Херсонская область, Ярославская область,\n"
        "города федерального значения Москва, Санкт-Петербург, Севастополь и Ненецкий автономный округ",
        "3-я часовая зона (МСК+1, московское время плюс 1 час, UTC+4):\n"
        "Удмуртская Республика, Астраханская область, Самарская область, Саратовская область и Ульяновская область",
        "4-я часовая зона (МСК+2, московское время плюс 2 часа, UTC+5):\n"
        "Республика Башкортостан, Пермский край, Курганская область,\n"
        "Оренбургская область, Свердловская область, Тюменская область,\n"
        "Челябинская область, Ханты-Мансийский автономный округ - Югра и Ямало-Ненецкий автономный округ",
        "5-я часовая зона (МСК+3, московское время плюс 3 часа, UTC+6): Омская область",
        "6-я часовая зона (МСК+4, московское время плюс 4 часа, UTC+7):\n"
        "Республика Алтай, Республика Тыва, Республика Хакасия, Алтайский край,\n"
        "Красноярский край, Кемеровская область, Новосибирская область и Томская область",
        "7-я часовая зона (МСК+5, московское время плюс 5 часов, UTC+8): Республика Бурятия и Иркутская область",
        "8-я часовая зона (МСК+6, московское время плюс 6 часов, UTC+9):\n"
        "Республика Саха (Якутия) (Алданский, Амгинский, Анабарский,\n"
        "Булунский, Верхневилюйский, Вилюйский, Горный, Жиганский национальный эвенкийский,\n"
        "Кобяйский, Ленский, Мегино-Кангаласский, Мирнинский, Намский, Нерюнгринский,\n"
        "Нюрбинский, Олекминский, Оленекский эвенкийский национальный, Сунтарский,\n"
        "Таттинский, Томпонский, Усть-Алданский, Усть-Майский, Хангаласский,\n"
        "Чурапчинский и Эвено-Бытантайский улусы (районы), город республиканского значения Якутск), "
        "Забайкальский край и Амурская область",
        "9-я часовая зона (МСК+7, московское время плюс 7 часов, UTC+10):\n"
        "Республика Саха (Якутия) (Верхоянский, Оймяконский и Усть-Янский улусы (районы),\n"
        "Приморский край, Хабаровский край и Еврейская автономная область",
        "10-я часовая зона (МСК+8, московское время плюс 8 часов, UTC+11):\n"
        "Республика Саха (Якутия) (Абыйский, Аллаиховский, Верхнеколымский,\n"
        "Момский, Нижнеколымский и Среднеколымский улусы (районы),\n"
        "Магаданская область, Сахалинская область",
        "11-я часовая зона (МСК+9, московское время плюс 9 часов, UTC+12): Камчатский край и Чукотский автономный округ",
    };
    // Any index outside the table, including -1 when no zone is chosen, gets the general hint. The
    // hints follow the same order as TimeZoneNames.
    if (index < 0 || index >= int(std::size(hints)))
        return R(kTimeZoneHint);
    return R(hints[index]);
}

// Code 0 gives an empty text, so the reason line shows only the number. Codes 1 to 4 match
// cbReasonCode's items, whose index is the code minus one.
QString ReasonCodeText(int32_t code)
{
    switch (code) {
    case 0: return QString();
    case 1: return R("Замена ФН");
    case 2: return R("Замена ОФД");
    case 3: return R("Изменение реквизитов");
    case 4: return R("Изменение настроек ККТ");
    default: return R("Неизвестный код");
    }
}

} // namespace fmuFNFiscalization

using namespace fmuFNFiscalization;

TfmFNFiscalization::TfmFNFiscalization(QWidget* parent) : TPage(parent)
{
    using T = TfmFNFiscalization;
    PageForm f(this, "fmFNFiscalization", "Фискализация ФН", Texts::Resource);
    // The buttons first, wrapping at the tab's width; under them the inputs (as wide as their
    // contents), the check boxes and the listing.
    f.flow([&] {
        btnFNBeginRegistrationReport = f.button("btnFNBeginRegistrationReport", "Начать отчет о регистрации ККТ",
                                                "FNBeginRegistrationReport", &T::btnFNBeginRegistrationReportClick);
        btnFNBuildRegistrationReport = f.button("btnFNBuildRegistrationReport", "Сформировать отчет о регистрации ККТ",
                                                "FNBuildRegistrationReport", &T::btnFNBuildRegistrationReportClick);
        btnFNBuildReregistrationReport =
            f.button("btnFNBuildReregistrationReport", "Сформ. отчет о перерегистрации ККТ",
                     "FNBuildReregistrationReport", &T::btnFNBuildReregistrationReportClick);
        btnFNGetFiscalizationResult = f.button("btnFNGetFiscalizationResult", "Запрос итогов фискализации",
                                               "FNGetFiscalizationResult", &T::btnFNGetFiscalizationResultClick);
        btnFNGetFiscalizationResultByNumber =
            f.button("btnFNGetFiscalizationResultByNumber", "Запрос итогов фискализ. по номеру",
                     "FNGetFiscalizationResultByNumber", &T::btnFNGetFiscalizationResultByNumberClick);
        btnFNGetDocumentAsString = f.button("btnFNGetDocumentAsString", "Запрос документа о регистрации",
                                            "FNGetDocumentAsString", &T::btnFNGetDocumentAsStringClick);
        btnFNRequestRegistrationTLV = f.button("btnFNRequestRegistrationTLV", "Запрос тега документа о регистрации",
                                               "FNRequestRegistrationTLV", &T::btnFNRequestRegistrationTLVClick);
    });
    f.row([&] {
        f.column([&] {
            // Two fields a line, so that the reason codes' "..." button below stays in view.
            f.grid(4, [&] {
                edtINN = f.edit("edtINN", "ИНН:", "123456789012", {.digits = true});
                cbINNType = f.combo("cbINNType", "Тип ИНН:", {"ИП (12 цифр)", "ЮР. лицо (10 цифр)"}, 0);
                edtKKTRegistrationNumber = f.edit("edtKKTRegistrationNumber", "РНМ ККТ:");
                edtTaxType = f.edit("edtTaxType", "Код налогообложения:", "0", {.readOnly = true, .digits = true});
                edtWorkMode = f.edit("edtWorkMode", "Режим работы:", "0", {.readOnly = true, .digits = true});
                edtWorkModeEx = f.edit("edtWorkModeEx", "Расш. режим работы:", "0", {.readOnly = true, .digits = true});
                cbTimeZone = f.combo("cbTimeZone", "Час. зона расчета:", TimeZoneNames(), -1, R(kTimeZoneHint));
                edtAutomatNumber = f.edit("edtAutomatNumber", "Номер автомата:");
            });
            // The two lists show as much of the chosen item as two fields a line leave.
            for (QComboBox* c : {cbINNType, cbTimeZone})
                SetComboNarrow(c, 12);
            // The report types are long: their box has a line of its own, under its label.
            QLabel* reportType = f.label("lblReportTypeInt", "Тип отчета:");
            cbReportTypeInt = f.combo("cbReportTypeInt", {},
                                      {"Отчет о регистрации ККТ",
                                       "Отчет об изменении параметров регистрации ККТ в связи с заменой ФН",
                                       "Отчет об изменении параметров регистрации ККТ без замены ФН"},
                                      0);
            reportType->setBuddy(cbReportTypeInt);
            f.form([&] {
                cbReasonCode = f.combo(
                    "cbReasonCode", "Код причины перерегистрации:",
                    {"1. Замена ФН", "2. Замена ОФД", "3. Изменение реквизитов", "4. Изменение настроек ККТ"}, 1);
                f.field("Коды причин изм. сведений о ККТ (ФФД 1.2):", "lblReasonCodeEx", [&] {
                    edtReasonCodeEx = f.edit("edtReasonCodeEx", {}, "0");
                    // The "..." button opens the reason-codes dialog with the field's current
                    // value; see btn1Click.
                    btn1 = f.button("btn1", QStringLiteral("..."), {}, &T::btn1Click);
                });
                edtRegistrationNumber = f.edit("edtRegistrationNumber", "Номер фискализации:", "1");
                edtTagNumber = f.edit("edtTagNumber", "Номер тега:", "0");
            });
        });
        f.stretch();
    });
    // The check boxes, their groups side by side as the width allows.
    f.flow([&] {
        f.group(
            "Код налогообложения:",
            [&] {
                chbTax0 = f.check("chbTax0", "ОСН");
                chbTax1 = f.check("chbTax1", "УСН доход");
                chbTax2 = f.check("chbTax2", "УСН доход минус расход");
                chbTax4 = f.check("chbTax4", "ЕСХН");
                chbTax5 = f.check("chbTax5", "ПСН");
                f.stretch();
            },
            "qt_tax_group");
        f.group(
            "Режим работы:",
            [&] {
                static const char* const names[8] = {"Шифрование",
                                                     "Автономный режим",
                                                     "Автоматический режим",
                                                     "Применение в сфере услуг",
                                                     "Режим БСО",
                                                     "Применение в Интернет ",
                                                     "ККТ в обществ. питании*",
                                                     "Опт. торговля с организациями и ИП*"};
                // The form names the first box with a lower-case "m".
                for (int bit = 0; bit < 8; ++bit)
                    chbWorkMode[size_t(bit)] =
                        f.check(bit == 0 ? QStringLiteral("chbWorkmode0") : QStringLiteral("chbWorkMode%1").arg(bit),
                                names[bit], bit >= 6 ? R(kOsuHint) : QString());
            },
            "qt_mode_group");
        f.group(
            "Расш. режим работы:",
            [&] {
                static const char* const names[8] = {"Продажа подакцизн. товара",
                                                     "Проведение азартных игр",
                                                     "Проведение лотереи",
                                                     "Призн. устан. принтера в автомате",
                                                     "Торговля маркиров. товарами (1.2)",
                                                     "Ломбардная деятельность (1.2)",
                                                     "Страховая деятельность (1.2)",
                                                     "ККТ с торговым автоматом (1.2) *"};
                for (int bit = 0; bit < 8; ++bit)
                    chkWorkModeEx[size_t(bit)] = f.check(QStringLiteral("chkWorkModeEx%1").arg(bit), names[bit],
                                                         bit == 7 ? R(kOsuHint) : QString());
            },
            "qt_ex_group");
    });
    f.note("lblOSU", QStringLiteral("* ") + R(kOsuHint));
    Memo = f.listing("Memo", listing_);

    // The vector is indexed by bit number. Bit 3 has no box, so its slot is null, and every loop
    // over it skips that slot. For example, ОСН and ПСН checked give 1 + 32 = 33.
    taxBoxes_ = {chbTax0, chbTax1, chbTax2, nullptr, chbTax4, chbTax5};
    for (QCheckBox* b : {chbTax0, chbTax1, chbTax2, chbTax4, chbTax5})
        f.onChange(b, &T::TaxBoxClick);
    for (QCheckBox* b : chbWorkMode)
        f.onChange(b, &T::WorkModeBoxClick);
    for (QCheckBox* b : chkWorkModeEx)
        f.onChange(b, &T::WorkModeBoxClick);
    // A change of INN type resets the INN field's typing limit.
    f.onChange(cbINNType, &T::UpdateForm);
    f.onChange(cbTimeZone, &T::TimeZoneChange);

    // The report types' drop-down as wide as the widest item.
    SetComboDropDownWidth(cbReportTypeInt);

    UpdateForm();
}

void TfmFNFiscalization::showEvent(QShowEvent* event)
{
    TPage::showEvent(event);
    // UpdateForm also runs on each show. Each call clears the time-zone choice, so BuildReport
    // writes a zone only when one was chosen after the last box click, type change or show.
    runGuarded([this] { UpdateForm(); });
}

uint8_t TfmFNFiscalization::TaxTypeByte() const
{
    uint8_t value = 0;
    // Bit 3 stays clear because its slot is null.
    for (int bit = 0; bit < 6; ++bit)
        if (taxBoxes_[size_t(bit)] && taxBoxes_[size_t(bit)]->isChecked())
            BinUtils::SetBit(value, bit);
    return value;
}

uint8_t TfmFNFiscalization::WorkModeByte() const
{
    uint8_t value = 0;
    // Boxes 0 and 2 checked give 1 + 4 = 5.
    for (int bit = 0; bit < 8; ++bit)
        if (chbWorkMode[size_t(bit)]->isChecked())
            BinUtils::SetBit(value, bit);
    return value;
}

uint8_t TfmFNFiscalization::WorkModeExByte() const
{
    uint8_t value = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (chkWorkModeEx[size_t(bit)]->isChecked())
            BinUtils::SetBit(value, bit);
    return value;
}

void TfmFNFiscalization::TaxBoxClick() { edtTaxType->setText(QString::number(TaxTypeByte())); }

void TfmFNFiscalization::WorkModeBoxClick()
{
    edtWorkMode->setText(QString::number(WorkModeByte()));
    edtWorkModeEx->setText(QString::number(WorkModeExByte()));
    // UpdateForm runs after the bytes are written, so the automat-number field follows box 2.
    UpdateForm();
}

void TfmFNFiscalization::UpdateForm()
{
    cbTimeZone->setCurrentIndex(-1);
    // Box 2 enables the automat number. BuildReport writes that number only while this box is
    // checked.
    const bool automatic = chbWorkMode[2]->isChecked();
    edtAutomatNumber->setEnabled(automatic);
    // The type's length bounds typing only: an INN typed longer stays whole, and the
    // registration refuses it.
    SetTypingLimit(edtINN, cbINNType->currentIndex() == 0 ? 12 : 10);
}

void TfmFNFiscalization::TimeZoneChange() { cbTimeZone->setToolTip(TimeZoneHint(cbTimeZone->currentIndex())); }

bool TfmFNFiscalization::CheckAndQueryforOSU()
{
    // Only the three boxes marked "*" (extended bit 7, mode bits 6 and 7) lead to the driver
    // query; with none checked there is no call and the answer is yes.
    if (!chkWorkModeEx[7]->isChecked() && !chbWorkMode[6]->isChecked() && !chbWorkMode[7]->isChecked())
        return true;
    TDriver& d = Driver();
    const int32_t code = d.FNGetOSUSupportStatus();
    const QString list = QStringLiteral("\n") + R(" ККТ в обществ. питании,") + QStringLiteral("\n") +
                         R(" Опт. торговля с организациями и ИП,") + QStringLiteral("\n") +
                         R(" ККТ с торговым автоматом.") + QStringLiteral("\n") + R("Продолжить в любом случае?");
    QString text;
    // A result of 55 or 51 gives the firmware message. Otherwise an FN status of 255 gives the FN
    // message. Any other result goes ahead without a question.
    if (code == 55 || code == 51)
        text = R("Текущая прошивка ККТ ") + QStringLiteral("\n") + R("не поддерживает следующие параметры: ") + list;
    else if (d.FNOSUSupportStatus() == 255)
        text = R("ФН не поддерживает ОСУ.") + QStringLiteral("\n") + R("Следующие параметры не поддерживаются:") + list;
    else
        return true;
    // The user's answer to the warning decides whether the report goes ahead.
    return dialogs::current().question(this, dialogs::MessageKind::WarningOkCancelDefaultCancel, R("Внимание"), text);
}

void TfmFNFiscalization::btnFNBeginRegistrationReportClick()
{
    if (!CheckAndQueryforOSU())
        return;
    OperationScope scope(this);
    TDriver& d = Driver();
    // The list index is passed as is, from 0 to 2.
    d.setReportTypeInt(cbReportTypeInt->currentIndex());
    Check(d.FNBeginRegistrationReport());
}

void TfmFNFiscalization::btnFNBuildRegistrationReportClick() { BuildReport(false); }

void TfmFNFiscalization::btnFNBuildReregistrationReportClick() { BuildReport(true); }

void TfmFNFiscalization::BuildReport(bool reregistration)
{
    if (!CheckAndQueryforOSU())
        return;
    // The length is checked before any driver call: with "ЮР. лицо" chosen, a 12-digit INN is
    // refused.
    const int innLength = cbINNType->currentIndex() == 0 ? 12 : 10;
    if (edtINN->text().size() != innLength)
        throw UserError(innLength == 12 ? R("Длина ИНН должна быть 12 символов")
                                        : R("Длина ИНН должна быть 10 символов"));
    // The bracket covers the zone write, so a failing write shows its code in the result panel.
    OperationScope scope(this);
    TDriver& d = Driver();
    // Only a registration writes the zone, only when one is chosen, and it goes to table 17, row
    // 1, field 66 as index + 1.
    if (!reregistration && cbTimeZone->currentIndex() >= 0)
        d.WriteTableInt(17, 1, 66, uint32_t(cbTimeZone->currentIndex() + 1));

    const MemoListing& L = listing_;
    memoClear(Memo);
    L.AddMemoLine(reregistration ? R("Сформировать отчет о перерегистрации")
                                 : R("Сформировать отчет о регистрации ККТ"));
    L.AddSeparator();
    // The index plus one is the code: "1. Замена ФН" at index 0 gives 1.
    if (reregistration)
        d.setRegistrationReasonCode(cbReasonCode->currentIndex() + 1);
    d.setINN(edtINN->text());
    d.setKKTRegistrationNumber(edtKKTRegistrationNumber->text().trimmed());
    // Tax and work mode come from the read-only fields that the box clicks keep up to date.
    d.setTaxType(StrToInt(edtTaxType));
    d.setWorkMode(StrToInt(edtWorkMode));
    if (chbWorkMode[2]->isChecked()) {
        // The automat number goes to row 1, field 1 of the table whose number is read from
        // parameter 75. Check stops the report if the write fails.
        const int32_t table = d.ReadIntParam(75);
        d.setTableNumber(table);
        d.setRowNumber(1);
        d.setFieldNumber(1);
        d.setValueOfFieldString(edtAutomatNumber->text());
        Check(d.WriteTable());
    }
    // Outside Model type 2, the extended mode goes to field 21 of the FS table. The reason codes
    // go to field 22 only when table 17, row 1, field 17 reads more than 2. ReasonCodeExValue may
    // throw at that point, after the earlier writes have been made.
    const int32_t fsTable = d.FSTableNumber();
    if (!d.IsModelType2()) {
        d.WriteTableInt(uint32_t(fsTable), 1, 21, WorkModeExByte());
        if (d.ReadTableInt(17, 1, 17) > 2)
            d.WriteTableInt(uint32_t(fsTable), 1, 22, ReasonCodeExValue());
    }
    int32_t code = 0;
    {
        // The timeout is raised only around the build call and restored before Check, so a failed
        // build also gets it restored.
        TimeoutScope timeout(d);
        code = reregistration ? d.FNBuildReregistrationReport() : d.FNBuildRegistrationReport();
    }
    Check(code);
    // The document number and fiscal sign are listed only after a successful build.
    L.AddLine(R("Номер ФД"), unsignedText(d.DocumentNumber()));
    L.AddLine(R("Фискальный признак"), unsignedText(d.FiscalSign()));
}

void TfmFNFiscalization::btnFNGetFiscalizationResultClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    const int32_t fsTable = d.FSTableNumber();
    Check(d.FNGetFiscalizationResult());
    QString innOfd = d.INNOFD();
    // When the driver reports no operator INN, outside Model type 2 it is read from field 12 of
    // the FS table. In the same way, an extended mode of 0 is replaced by field 21, which defaults
    // to 0.
    if (innOfd.isEmpty() && !d.IsModelType2())
        innOfd = cp1251::toUnicode(d.ReadTableStr(fsTable, 1, 12));
    int32_t workModeEx = d.WorkModeEx();
    if (workModeEx == 0 && !d.IsModelType2())
        workModeEx = d.ReadTableDef(fsTable, 1, 21, 0);
    listing_.AddMemoLine(R("Запрос итогов фискализации ФН"));
    listing_.AddSeparator();
    const QString inn = d.INN();
    listing_.AddLine(R("ИНН"), inn);
    // The INN goes into the field untrimmed here, while the query by number trims it.
    SetEditText(edtINN, inn);
    listing_.AddLine(R("ИНН ОФД"), innOfd);
    AddResults(workModeEx);
}

void TfmFNFiscalization::btnFNGetFiscalizationResultByNumberClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    d.setRegistrationNumber(StrToInt(edtRegistrationNumber));
    Check(d.FNGetFiscalizationResultByNumber());
    listing_.AddMemoLine(R("Запрос итогов фискализации ФН по номеру"));
    listing_.AddSeparator();
    const QString inn = d.INN();
    listing_.AddLine(R("ИНН"), inn);
    SetEditText(edtINN, inn.trimmed());
    listing_.AddLine(R("ИНН ОФД"), d.INNOFD());
    AddResults(d.WorkModeEx());
}

// The lines after the operator's INN, common to both result queries.
void TfmFNFiscalization::AddResults(int32_t workModeEx)
{
    const MemoListing& L = listing_;
    TDriver& d = Driver();
    const QString rnm = d.KKTRegistrationNumber();
    L.AddLine(R("Рег. номер ККТ"), rnm);
    edtKKTRegistrationNumber->setText(rnm.trimmed());
    AddTaxSystem(d.TaxType());
    AddWorkMode(d.WorkMode());
    AddWorkModeEx(workModeEx);
    L.AddLine(R("Дата"), DateToStr(d.Date().toQDateTime().date()));
    L.AddLine(R("Время"), TimeToStr(d.Time().toQDateTime().time()));
    const int32_t reason = d.RegistrationReasonCode();
    L.AddLine(R("Код причины перерегистрации"),
              FormatRes(R("%d, %s"), {QString::number(reason), ReasonCodeText(reason)}));
    AddReasonCodeEx(d.RegistrationReasonCodeEx());
    L.AddLine(R("Номер ФД"), unsignedText(d.DocumentNumber()));
    L.AddLine(R("Фискальный признак"), unsignedText(d.FiscalSign()));
}

void TfmFNFiscalization::AddTaxSystem(int32_t taxType)
{
    edtTaxType->setText(QString::number(taxType));
    fmuFN::AddTaxSystem(listing_, taxType);
    // Only bits 0, 1, 2, 4 and 5 have boxes; the null slot for bit 3 is never touched.
    for (int bit : {0, 1, 2, 4, 5})
        taxBoxes_[size_t(bit)]->setChecked(untUtil::TestBit(taxType, bit));
}

void TfmFNFiscalization::AddWorkMode(int32_t workMode)
{
    edtWorkMode->setText(QString::number(workMode));
    fmuFN::AddWorkMode(listing_, workMode);
    for (int bit = 0; bit < 8; ++bit)
        chbWorkMode[size_t(bit)]->setChecked(untUtil::TestBit(workMode, bit));
}

void TfmFNFiscalization::AddWorkModeEx(int32_t workModeEx)
{
    fmuFN::AddWorkModeEx(listing_, workModeEx);
    // Only the boxes change here; edtWorkModeEx keeps its text until a box click recomputes it.
    for (int bit = 0; bit < 8; ++bit)
        chkWorkModeEx[size_t(bit)]->setChecked(untUtil::TestBit(workModeEx, bit));
}

void TfmFNFiscalization::AddReasonCodeEx(int32_t reasonCodeEx) { fmuFN::AddReasonCodeEx(listing_, reasonCodeEx); }

void TfmFNFiscalization::btnFNGetDocumentAsStringClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    const int32_t number = StrToInt(edtRegistrationNumber);
    // Request type 1 with the registration number selects the registration document, and tag
    // numbers are always shown.
    d.setRequestDocumentType(1);
    d.setShowTagNumber(true);
    d.setRegistrationNumber(number);
    d.FNGetDocumentAsString();
    Memo->setPlainText(d.StringForPrinting());
}

void TfmFNFiscalization::btnFNRequestRegistrationTLVClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    const int32_t tag = StrToInt(edtTagNumber);
    const int32_t number = StrToInt(edtRegistrationNumber);
    d.setTagNumber(tag);
    d.setRegistrationNumber(number);
    d.FNRequestRegistrationTLV();
    // The TLV text goes back to bytes through cp1251 and is shown as hex.
    Memo->setPlainText(BinUtils::BytesToHex(cp1251::fromUnicode(d.TLVData())));
}

uint32_t TfmFNFiscalization::ReasonCodeExValue() const
{
    // Accepts 0 to 4294967295. A negative value, or 4294967296 and above, is refused before it
    // could be cut down to 32 bits.
    const int64_t value = StrToInt64(edtReasonCodeEx);
    if (value < 0 || value > int64_t(std::numeric_limits<uint32_t>::max()))
        throw UserError(R("Некорректное значение в поле") + QStringLiteral("\r\n\"") +
                        R("Коды причин изм. сведений о ККТ (ФФД 1.2)") + QLatin1Char('"'));
    return uint32_t(value);
}

void TfmFNFiscalization::btn1Click()
{
    const uint32_t value = ReasonCodeExValue();
    if (!fmReasonCodes)
        new TfmReasonCodes(window());
    // The dialog opens with the field's value. Only an accepted dialog writes its code back into
    // the field, as a decimal number.
    fmReasonCodes->SetCode(value);
    if (dialogs::exec(*fmReasonCodes) == QDialog::Accepted)
        edtReasonCodeEx->setText(QString::number(fmReasonCodes->GetCode()));
}
