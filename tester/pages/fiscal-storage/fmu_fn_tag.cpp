/*
 * Sends one fiscal tag through the driver and reads back a tag's description. The constructor
 * builds the buttons and fields, fills the type list from TagTypes, and wires list changes to
 * UpdateControls, which enables only the editors EditorsOf names for the selected code.
 * UpdateDrvObject copies the tag number, the type and every enabled editor into the driver, so
 * what a send passes depends on UpdateControls having run for the current selection. The
 * description query works the other way and writes the reported type, length and text back into
 * the page.
 */
#include "tester/pages/fiscal-storage/fmu_fn_tag.h"

#include "common/bin_utils.h"
#include "common/code_pages.h"
#include "common/errors.h"
#include "common/guard.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/pages/fiscal-storage/field_values.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QTimeEdit>

namespace fmuFNTag {

// Built once on the first call and returned by reference. The codes are not in numeric order (11
// sits after 3), and the list's order is the combo's order.
const CodeList& TagTypes()
{
    static const CodeList list = {
        {0, QStringLiteral("0. Тип Byte")},       {1, QStringLiteral("1. Тип Uint16")},
        {2, QStringLiteral("2. Тип UInt32")},     {3, QStringLiteral("3. Тип VLN")},
        {11, QStringLiteral("11. Тип FVLN")},     {5, QStringLiteral("5. Тип \"битовое поле\"")},
        {6, QStringLiteral("6. Тип UnixTime\"")}, {7, QStringLiteral("7. Тип \"строка\"\"")},
        {8, QStringLiteral("8. Тип STLV")},       {9, QStringLiteral("9. Тип ByteArray")},
    };
    return list;
}

Editors EditorsOf(int typeCode)
{
    Editors e;
    // Codes 3 and 5 share the binary editor and the length. Codes 4 and 11 share the FVLN editor
    // and the length. The -1 that GetTagType gives with no selection falls to the default and
    // enables nothing.
    switch (typeCode) {
    case 0:
    case 1:
    case 2: e.integer = true; break;
    case 3:
    case 5: e.binary = e.length = true; break;
    case 4:
    case 11: e.fvln = e.length = true; break;
    case 6: e.dateTime = true; break;
    case 7: e.string = true; break;
    default: break; // 8, 9 and any other: none
    }
    return e;
}

} // namespace fmuFNTag

using namespace fmuFNTag;

TfmFNTag::TfmFNTag(QWidget* parent) : TPage(parent)
{
    using T = TfmFNTag;
    PageForm f(this, "fmFNTag", "Теги ОФД", Texts::Resource);
    const QDateTime now = QDateTime::currentDateTime();
    // The buttons first, wrapping at the tab's width; the fields below them.
    f.flow([&] {
        btnFNSendTag = f.button("btnFNSendTag", "Отправить тег", QStringLiteral("FNSendTag"), &T::btnFNSendTagClick);
        btnSendTagOperation = f.button("btnSendTagOperation", "Отпр. тег привязанный к операции",
                                       QStringLiteral("FNSendTagOperation"), &T::btnSendTagOperationClick);
        btnFNGetTagDescription = f.button("btnFNGetTagDescription", "Получить описание тега",
                                          QStringLiteral("FNSendTag"), &T::btnFNGetTagDescriptionClick);
        btnSetCurrent =
            f.button("btnSetCurrent", "Текущие дата и время", QStringLiteral("FNSendTag"), &T::btnSetCurrentClick);
    });
    f.form([&] {
        edtTagNumber = f.edit("edtTagNumber", "Номер тега:", QStringLiteral("0"));
        cbTagType = f.combo("cbTagType", "Тип тега:", QStringList{}, -1);
        edtTagValueInt = f.edit("edtTagValueInt", "Значение тега целое:", QStringLiteral("0"));
        edtTagValueStr = f.edit("edtTagValueStr", "Значение тега строка:", QStringLiteral(" "));
        edtTagVAlueFVLN = f.edit("edtTagVAlueFVLN", "Значение тега FVLN:", QStringLiteral("0"));
        edtTagValueBin = f.edit("edtTagValueBin", "Значение тега BIN:", QStringLiteral("0"));
        edtTagValueLength = f.edit("edtTagValueLength", "Длина значеня тега, байт:", QStringLiteral("0"));
        f.field("Значение тега дата и время:", QStringLiteral("lblTagValueDateTime"), [&] {
            dtPickerDate = f.date("dtPickerDate", {}, now.date());
            dtPickerTime = f.time("dtPickerTime", {}, now.time());
        });
        edtTagDescription = f.edit("edtTagDescription", "Описание:", {}, {.readOnly = true});
    });
    f.stretch();
    // Each caption passes through R before the combo is filled. The combo is filled only after the
    // form exists, and UpdateControls runs once so the editors match the starting selection before
    // any change signal arrives.
    CodeList types;
    for (const CodeItem& item : TagTypes())
        types.push_back({item.code, R(item.text.toUtf8().constData())});
    FillCodeList(cbTagType, types);
    f.onChange(cbTagType, &T::UpdateControls);
    UpdateControls();
}

void TfmFNTag::showEvent(QShowEvent* event)
{
    TPage::showEvent(event);
    // Refreshes the editors each time the page is shown.
    runGuarded([this] { UpdateControls(); });
}

// The index is checked first so that an empty selection yields -1 and not some item's code.
int TfmFNTag::GetTagType() const { return cbTagType->currentIndex() < 0 ? -1 : ItemCode(cbTagType); }

void TfmFNTag::SetTagType(int code)
{
    // A code with no item, such as 4 or one the driver reports, clears the selection instead of
    // leaving the old type shown.
    if (!SelectCode(cbTagType, code))
        cbTagType->setCurrentIndex(-1);
}

void TfmFNTag::UpdateControls()
{
    // No selection (a type the list lacks) enables no editor.
    const Editors e = EditorsOf(GetTagType());
    edtTagValueInt->setEnabled(e.integer);
    edtTagValueStr->setEnabled(e.string);
    edtTagVAlueFVLN->setEnabled(e.fvln);
    edtTagValueBin->setEnabled(e.binary);
    edtTagValueLength->setEnabled(e.length);
    dtPickerDate->setEnabled(e.dateTime);
    dtPickerTime->setEnabled(e.dateTime);
}

void TfmFNTag::UpdateDrvObject()
{
    TDriver& d = Driver();
    d.setTagNumber(StrToInt(edtTagNumber));
    d.setTagType(GetTagType());
    // Each value is sent only if its editor is enabled, so the state UpdateControls set decides
    // which setters run. A disabled editor's text is never parsed.
    if (edtTagValueInt->isEnabled())
        d.setTagValueInt(
            fieldValues::Int32Value(edtTagValueInt->text(), fieldValues::FieldName(this, "lblTagValueInt")));
    if (edtTagValueStr->isEnabled())
        d.setTagValueStr(edtTagValueStr->text());
    if (edtTagVAlueFVLN->isEnabled())
        d.setTagValueFVLND(StrToFloat(edtTagVAlueFVLN));
    if (edtTagValueBin->isEnabled())
        d.setTagValueBin(bytesToText(IntToBin(StrToInt64(edtTagValueBin), StrToInt(edtTagValueLength))));
    if (dtPickerDate->isEnabled()) {
        // The time is rebuilt from hours, minutes and seconds, which drops its milliseconds before
        // it joins the picked date.
        const QTime t = dtPickerTime->time();
        d.setTagValueDateTime(kelvane::OleDateTime::fromQDateTime(
            QDateTime(dtPickerDate->date(), QTime(t.hour(), t.minute(), t.second()))));
    }
    if (edtTagValueLength->isEnabled())
        d.setTagValueLength(StrToInt(edtTagValueLength));
}

void TfmFNTag::btnFNSendTagClick()
{
    OperationScope scope(this);
    UpdateDrvObject();
    Driver().FNSendTag(); // the result panel shows the code
}

void TfmFNTag::btnSendTagOperationClick()
{
    OperationScope scope(this);
    UpdateDrvObject();
    Driver().FNSendTagOperation();
}

void TfmFNTag::btnFNGetTagDescriptionClick()
{
    OperationScope scope(this);
    // Only the tag number is needed for the query; the value editors are not read.
    TDriver& d = Driver();
    d.setTagNumber(StrToInt(edtTagNumber));
    Check(d.FNGetTagDescription());
    // The reported type selects its item, and UpdateControls then enables its editors, so a later
    // send uses that type. The length and description fill their fields afterwards.
    SetTagType(d.TagType());
    UpdateControls();
    edtTagValueLength->setText(QString::number(d.TagValueLength()));
    edtTagDescription->setText(d.TagDescription());
}

void TfmFNTag::btnSetCurrentClick()
{
    const QDateTime now = QDateTime::currentDateTime(); // one clock read for both pickers
    dtPickerDate->setDate(now.date());
    dtPickerTime->setTime(now.time());
}
