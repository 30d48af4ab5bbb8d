/*
 * Builds the receipt attributes page and sends its inputs to the driver as tags. The e-mail and
 * user-attribute buttons set driver properties and call one dedicated driver method each, passing
 * its result through Check. Correction data go out as separate tags. The other buttons build a
 * composite: BeginSTLVTag opens it under a tag number, AddTag* adds members, and SendSTLVTag or
 * SendSTLVTagOperation sends it under the same number. Check boxes beside the fields choose which
 * members go in. The operation requisite and the cashless payment read and validate their numeric
 * inputs before opening the composite, so a bad input leaves none begun.
 */
#include "tester/pages/fiscal-storage/fmu_fn_check_attributes.h"

#include "common/errors.h"
#include "common/guard.h"
#include "common/util.h"
#include "common/wheel_routing.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/fiscal-storage/field_values.h"
#include "tester/settings_persistence.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QTimeEdit>

namespace {

// The value length given to the driver for the VLN amount tag 1082 in the cashless payment
// composite.
constexpr int32_t kCashlessSummLength = 6;

// The day and month have two digits and the year four, separated by dots. This is how the birthday
// and the industry document date are sent as text.
QString dateText(const QDateEdit* edit) { return edit->date().toString(QStringLiteral("dd.MM.yyyy")); }

// An unlabelled check box, checked from the start, so its member is sent unless the user clears
// it.
QCheckBox* checkedBox(PageForm& f, const char* name)
{
    QCheckBox* box = f.check(QString::fromLatin1(name), {});
    box->setChecked(true);
    return box;
}

} // namespace

namespace fmuFNCheckAttributes {

// A function-local static, built once on the first call. The numbers are the codes filled into the
// document-type combo, the texts are its captions, and ItemCode later turns the selected caption
// back into its code for tag 1245.
const std::vector<std::pair<int, QString>>& DocumentTypes()
{
    static const std::vector<std::pair<int, QString>> list = {
        {21, QStringLiteral("21. Паспорт гражданина Российской Федерации")},
        {22, QStringLiteral("22. Паспорт гражданина Российской Федерации, дипломатический паспорт, служебный паспорт, "
                            "удостоверяющие личность гражданина Российской Федерации за пределами Российской "
                            "Федерации")},
        {26, QStringLiteral("26. Временное удостоверение личности гражданина Российской Федерации, выдаваемое на "
                            "период оформления паспорта гражданина Российской Федерации")},
        {27, QStringLiteral("27. Свидетельство о рождении гражданина Российской Федерации (для граждан Российской "
                            "Федерации в возрасте до 14 лет)")},
        {28, QStringLiteral("28. Иные документы, признаваемые документами, удостоверяющими личность гражданина "
                            "Российской Федерации в соответствии с законодательством Российской Федерации")},
        {31, QStringLiteral("31. Паспорт иностранного гражданина")},
        {32, QStringLiteral("32. Иные документы, признаваемые документами, удостоверяющими личность иностранного "
                            "гражданина в соответствии с законодательством Российской Федерации и международным "
                            "договором Российской Федерации")},
        {33, QStringLiteral("33. Документ, выданный иностранным государством и признаваемый в соответствии с "
                            "международным договором Российской Федерации в качестве документа, удостоверяющего "
                            "личность лица без гражданства.")},
        {34, QStringLiteral("34. Вид на жительство (для лиц без гражданства)")},
        {35, QStringLiteral("35. Разрешение на временное проживание (для лиц без гражданства)")},
        {36, QStringLiteral("36. Свидетельство о рассмотрении ходатайства о признании лица без гражданства беженцем "
                            "на территории Российской Федерации по существу")},
        {37, QStringLiteral("37. Удостоверение беженца")},
        {38, QStringLiteral("38. Иные документы, признаваемые документами, удостоверяющими личность лиц без "
                            "гражданства в соответствии с законодательством Российской Федерации и международным "
                            "договором Российской Федерации")},
        {40, QStringLiteral("40. Документ, удостоверяющий личность лица, не имеющего действительного документа, "
                            "удостоверяющего личность, на период рассмотрения заявления о признании гражданином "
                            "Российской Федерации или о приеме в гражданство Российской Федерации")},
    };
    return list;
}

} // namespace fmuFNCheckAttributes

using namespace fmuFNCheckAttributes;

TfmFNCheckAttributes::TfmFNCheckAttributes(QWidget* parent) : TPage(parent)
{
    using T = TfmFNCheckAttributes;
    PageForm f(this, "fmFNCheckAttributes", "Атрибуты чека", Texts::Resource);
    // One timestamp gives all date and time edits the same starting value.
    const QDateTime now = QDateTime::currentDateTime();
    // The page scrolls in its tab as a whole; its buttons come first, wrapping at the tab's
    // width, each named for the data it sends.
    f.flow([&] {
        btnFnSendCustomerEmail = f.button("btnFnSendCustomerEmail", "Передать e-mail (тел.) покупателя", {},
                                          &T::btnFnSendCustomerEmailClick);
        btnSendSenderEmail =
            f.button("btnSendSenderEmail", "Передать e-mail отправителя", {}, &T::btnSendSenderEmailClick);
        btnSendUserAttribute =
            f.button("btnSendUserAttribute", "Передать доп. реквизит пользователя", {}, &T::btnSendUserAttributeClick);
        btnSendCorrectionData =
            f.button("btnSendCorrectionData", "Передать данные коррекции", {}, &T::btnSendCorrectionDataClick);
        btnSendCustomerData =
            f.button("btnSendCustomerData", "Передать сведения о покупателе", {}, &T::btnSendCustomerDataClick);
        btnSendOperationRequisite = f.button("btnSendOperationRequisite", "Передать операционный реквизит", {},
                                             &T::btnSendOperationRequisiteClick);
        btnSendIndustryRequisite =
            f.button("btnSendIndustryRequisite", "Передать рекв. чека", {}, &T::btnSendIndustryRequisiteClick);
        btnSendIndustryRequisiteOperation =
            f.button("btnSendIndustryRequisiteOperation", "Передать рекв. предмета расчета", {},
                     &T::btnSendIndustryRequisiteOperationClick);
        btnSendCashlessPaymentInfo = f.button("btnSendCashlessPaymentInfo", "Передать сведения безнал. оплаты", {},
                                              &T::btnSendCashlessPaymentInfoClick);
    });
    f.form([&] {
        edtCustomerEmail = f.edit("edtCustomerEmail", "E-mail или Тел. покупателя:", QStringLiteral("+79001234567"));
        edtSenderEmail = f.edit("edtSenderEmail", "E-mail отправителя:", QStringLiteral("shop@example.ru"));
        edtUserAttributeName =
            f.edit("edtUserAttributeName", "Имя доп. реквизита пользователя:", {}, {.maxLength = 64});
        f.newRow();
        edtUserAttributeValue =
            f.edit("edtUserAttributeValue", "Значение доп. реквизита пользователя:", {}, {.maxLength = 256});
    });
    f.group("Атрибуты чека коррекции", [&] {
        f.form([&] {
            // The combo's index is also the correction type sent as tag 1173, so the items' order
            // matters.
            cbCorrectionType =
                f.combo("cbCorrectionType", "Тип коррекции:", {"0. Cамостоятельно ", "1. По предписанию"}, 0);
            edtDocNumber =
                f.edit("edtDocNumber", "Номер предписания налог. органа:", QStringLiteral("0"), {.maxLength = 32});
            dtpDate = f.date("dtpDate", "Дата док-та основания корр.:", now.date());
        });
    });
    f.group("Сведения о покупателе (ФФД 1.2)", [&] {
        f.form([&] {
            edtCustomer = f.edit("edtCustomer", "Покупатель:", {}, {.maxLength = 256});
            chkCustomer = checkedBox(f, "chkCustomer");
            edtCustomerINN = f.edit("edtCustomerINN", "ИНН покупателя:", {}, {.digits = true, .maxLength = 12});
            chkCustomerINN = checkedBox(f, "chkCustomerINN");
            edtCustomerAddress = f.edit("edtCustomerAddress", "Адрес покупателя:", {}, {.maxLength = 256});
            chkCustomerAddress = checkedBox(f, "chkCustomerAddress");
            dtCustomerBirthday = f.date("dtCustomerBirthday", "Д.р.. покупателя:", now.date());
            chkCustomerBirthday = checkedBox(f, "chkCustomerBirthday");
            edtCustomerOrigin =
                f.edit("edtCustomerOrigin", "Гражданство:", QStringLiteral("643"), {.digits = true, .maxLength = 3});
            chkCustomerOrigin = checkedBox(f, "chkCustomerOrigin");
            // The combo starts empty with no current item and is filled from DocumentTypes further
            // down.
            cbCustomerDocumentType =
                f.combo("cbCustomerDocumentType", "Вид док-та, удост. личность:", QStringList{}, -1);
            chkCustomerDocumentType = checkedBox(f, "chkCustomerDocumentType");
            edtCustomerDocumentData =
                f.edit("edtCustomerDocumentData", "Данные док-та, удост. личность:", {}, {.maxLength = 64});
            chkCustomerDocumentData = checkedBox(f, "chkCustomerDocumentData");
        });
    });
    f.group("Операционный реквизит чека (ФФД 1.2)", [&] {
        f.form([&] {
            edtOperationID =
                f.edit("edtOperationID", "Ид. операции:", QStringLiteral("0"), {.digits = true, .maxLength = 3});
            chkOperationID = checkedBox(f, "chkOperationID");
            edtOperationData = f.edit("edtOperationData", "Данные операции:", {}, {.maxLength = 64});
            chkOperationData = checkedBox(f, "chkOperationData");
            // The date, the time and their single check box share one labelled row, and they are
            // sent together as tag 1273.
            f.field("Дата, время операции:", QStringLiteral("lblOperationDateTime"), [&] {
                dtOperationDate = f.date("dtOperationDate", {}, now.date());
                dtOperationTime = f.time("dtOperationTime", {}, now.time());
                chkOperationDateTime = checkedBox(f, "chkOperationDateTime");
            });
        });
    });
    f.group("Отраслевой реквизит (ФФД 1.2)", [&] {
        f.form([&] {
            edtFOIV = f.edit("edtFOIV", "Ид. ФОИВ:", QStringLiteral("001"), {.maxLength = 3});
            chkFOIV = checkedBox(f, "chkFOIV");
            edtIndustryDocNumber = f.edit("edtIndustryDocNumber", "№ док-та основания:", {}, {.maxLength = 32});
            chkIndustryDocNumber = checkedBox(f, "chkIndustryDocNumber");
            dtIndustryDocDate = f.date("dtIndustryDocDate", "Дата док-та основан.:", now.date());
            chkIndustryDocDate = checkedBox(f, "chkIndustryDocDate");
            edtIndustryReqValue = f.edit("edtIndustryReqValue", "Значение отрасл. рекв:", {}, {.maxLength = 256});
            chkIndustryReqValue = checkedBox(f, "chkIndustryReqValue");
        });
    });
    f.group("Сведения об оплате безналичными", [&] {
        f.form([&] {
            edtCashlessSumm = f.edit("edtCashlessSumm", "Сумма оплаты безнал.:", QStringLiteral("0"));
            edtCashlessPaymentSign =
                f.edit("edtCashlessPaymentSign", "Признак способа оплаты безнал.:", QStringLiteral("1"));
            edtCashlessID = f.edit("edtCashlessID", "Индентификаторы безнал. оплаты:");
            edtCashlessDet = f.edit("edtCashlessDet", "Доп. сведения о безнал. оплате:");
            // This is the only optional member of the cashless composite; the amount, the sign and
            // the identifiers are always sent.
            chCashlessDet = f.check("chCashlessDet", {});
        });
    });
    f.stretch();

    // The pairs are copied into a CodeList in list order, so the combo shows the codes from 21 up
    // to 40.
    CodeList documents;
    for (const auto& [code, text] : DocumentTypes())
        documents.push_back({code, text});
    FillCodeList(cbCustomerDocumentType, documents);
    // The field keeps a moderate width; its opened list is wide enough for the long captions.
    SetComboNarrow(cbCustomerDocumentType, 24);
    SetComboDropDownMinimumWidth(cbCustomerDocumentType, 1600);

    // The customer's personal data stay out of the settings file.
    for (QWidget* w : std::initializer_list<QWidget*>{edtCustomer, edtCustomerINN, edtCustomerAddress,
                                                      dtCustomerBirthday, edtCustomerDocumentData})
        settings::setNoPersist(w);

    // Connected first and then applied once, so with index 0 the prescription number starts
    // disabled.
    f.onChange(cbCorrectionType, &T::UpdateDocNumber);
    UpdateDocNumber();
    // The wheel moves the page by a tenth of its delta.
    SetWheelScrollDivisor(this, 10);
}

// The prescription number is only sent for type 1, so the edit is enabled only then.
void TfmFNCheckAttributes::UpdateDocNumber() { edtDocNumber->setEnabled(cbCorrectionType->currentIndex() == 1); }

void TfmFNCheckAttributes::btnFnSendCustomerEmailClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setCustomerEmail(edtCustomerEmail->text());
    // FNSendCustomerEmail reads the address set just before it, so the setter must come first.
    Check(d.FNSendCustomerEmail());
}

void TfmFNCheckAttributes::btnSendSenderEmailClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setEmailAddress(edtSenderEmail->text());
    Check(d.FNSendSenderEmail());
}

void TfmFNCheckAttributes::btnSendUserAttributeClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // Both the name and the value are set before FNSendUserAttribute, which sends them together.
    d.setUserAttributeName(edtUserAttributeName->text());
    d.setUserAttributeValue(edtUserAttributeValue->text());
    Check(d.FNSendUserAttribute());
}

void TfmFNCheckAttributes::btnSendCorrectionDataClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // Three document-level tags are sent in this order: 1173 with the type index, 1179 with the
    // prescription number only for type 1, and 1178 with the basis document's date, which is
    // always sent.
    const int type = cbCorrectionType->currentIndex();
    d.SendTagByte(1173, uint8_t(type));
    if (type == 1)
        d.SendTagStr(1179, edtDocNumber->text());
    d.SendTagUnixTime(1178, kelvane::OleDateTime::fromDate(dtpDate->date())); // at midnight
}

void TfmFNCheckAttributes::btnSendCustomerDataClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // The composite is begun and sent even when no box is checked, in which case it goes out
    // empty.
    d.BeginSTLVTag(1256);
    if (chkCustomer->isChecked())
        d.AddTagStr(1227, edtCustomer->text());
    if (chkCustomerINN->isChecked())
        d.AddTagStr(1228, edtCustomerINN->text());
    // The birthday is sent as text in the dd.MM.yyyy form, not as a time tag.
    if (chkCustomerBirthday->isChecked())
        d.AddTagStr(1243, dateText(dtCustomerBirthday));
    if (chkCustomerOrigin->isChecked())
        d.AddTagStr(1244, edtCustomerOrigin->text());
    // The code is sent as decimal text, so the item with code 21 gives "21".
    if (chkCustomerDocumentType->isChecked())
        d.AddTagStr(1245, QString::number(ItemCode(cbCustomerDocumentType)));
    if (chkCustomerDocumentData->isChecked())
        d.AddTagStr(1246, edtCustomerDocumentData->text());
    // The address is added last, after the document data, although it appears higher in the form;
    // members go in tag order.
    if (chkCustomerAddress->isChecked())
        d.AddTagStr(1254, edtCustomerAddress->text());
    d.SendSTLVTag(1256);
}

void TfmFNCheckAttributes::btnSendOperationRequisiteClick()
{
    OperationScope scope(this);
    // The inputs are read before the composite is begun, so a refused one sends nothing.
    const int operationID =
        chkOperationID->isChecked()
            ? fieldValues::ByteValue(edtOperationID->text(), fieldValues::FieldName(this, "lblOperationID"))
            : 0;
    TDriver& d = Driver();
    d.BeginSTLVTag(1270);
    // The byte checked before the composite was begun is the one added here.
    if (chkOperationID->isChecked())
        d.AddTagByte(1271, operationID);
    if (chkOperationData->isChecked())
        d.AddTagStr(1272, edtOperationData->text());
    if (chkOperationDateTime->isChecked())
        d.AddTagUnixTime(1273, driverDateTime(kelvane::OleDateTime::fromDate(dtOperationDate->date()),
                                              kelvane::OleDateTime::fromTime(dtOperationTime->time())));
    d.SendSTLVTag(1270);
}

// Collects the checked industry members in tag order 1262, 1263, 1264, 1265; the date therefore
// comes before the document number, although the form shows them the other way round. Both
// industry buttons use it, so they send the same set.
std::vector<std::pair<int32_t, QString>> TfmFNCheckAttributes::IndustryMembers() const
{
    std::vector<std::pair<int32_t, QString>> members;
    if (chkFOIV->isChecked())
        members.emplace_back(1262, edtFOIV->text());
    if (chkIndustryDocDate->isChecked())
        members.emplace_back(1263, dateText(dtIndustryDocDate));
    if (chkIndustryDocNumber->isChecked())
        members.emplace_back(1264, edtIndustryDocNumber->text());
    if (chkIndustryReqValue->isChecked())
        members.emplace_back(1265, edtIndustryReqValue->text());
    return members;
}

void TfmFNCheckAttributes::btnSendIndustryRequisiteClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.BeginSTLVTag(1261);
    for (const auto& [tag, text] : IndustryMembers())
        d.AddTagStr(tag, text);
    d.SendSTLVTag(1261);
}

void TfmFNCheckAttributes::btnSendIndustryRequisiteOperationClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // Without the CapCashCore capability, each member is sent as its own item-level tag, and with
    // nothing checked nothing is sent. With the capability, the members go into composite 1260
    // bound to the item, which may be sent empty.
    if (!d.CapCashCore()) {
        for (const auto& [tag, text] : IndustryMembers())
            d.SendTagStrOperation(tag, text);
        return;
    }
    // Item-level data use composite 1260, while the receipt-level button above uses 1261.
    d.BeginSTLVTag(1260);
    for (const auto& [tag, text] : IndustryMembers())
        d.AddTagStr(tag, text);
    d.SendSTLVTagOperation(1260);
}

void TfmFNCheckAttributes::btnSendCashlessPaymentInfoClick()
{
    OperationScope scope(this);
    // The inputs are read before the composite is begun, so a refused one sends nothing.
    const int64_t kopecks =
        fieldValues::KopecksValue(edtCashlessSumm->text(), fieldValues::FieldName(this, "lblCashlessSumm"));
    const int paymentSign =
        fieldValues::ByteValue(edtCashlessPaymentSign->text(), fieldValues::FieldName(this, "lblCashlessPaymentSign"));
    TDriver& d = Driver();
    d.BeginSTLVTag(1235);
    // The amount is added member by member as a VLN tag of length kCashlessSummLength, with the
    // kopecks as decimal text, instead of through an AddTag helper.
    d.setTagNumber(1082);
    d.setTagType(kTagTypeVLN);
    d.setTagValueLength(kCashlessSummLength);
    d.setTagValueVLN(QString::number(kopecks));
    Check(d.FNAddTag()); // an amount the driver refuses ends here, the composite unsent
    // The sign and the identifiers are always added after the amount; the identifiers go in even
    // when the field is empty.
    d.AddTagByte(1236, paymentSign);
    d.AddTagStr(1237, edtCashlessID->text());
    if (chCashlessDet->isChecked())
        d.AddTagStr(1238, edtCashlessDet->text());
    // The composite is closed under the same tag number it was begun with.
    d.SendSTLVTag(1235);
}
