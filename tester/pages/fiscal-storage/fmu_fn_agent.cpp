/*
 * Builds the agent page, where the agent-sign boxes, the agent's and supplier's fields and two
 * radio buttons decide which fiscal tags go to the driver. Each send button works in one of two
 * modes chosen by the radios. In position mode the sign goes as tag 1222, and the agent and
 * supplier data go as composite tags 1223 and 1224, built field by field between a begin call and
 * a send call. In document mode the sign goes as tag 1057 and each field is sent as its own tag.
 * Phone fields may hold several numbers, which splitDelimited separates, and only fields whose use
 * box is checked are sent.
 */
#include "tester/pages/fiscal-storage/fmu_fn_agent.h"

#include "common/bin_utils.h"
#include "common/guard.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

namespace {

// Codes 1 to 0x20 count as blanks; NUL is left out so that the NUL which at() returns past the end
// stops every skipping loop.
bool blankOrControl(QChar c) { return c.unicode() >= 1 && c.unicode() <= 0x20; }

} // namespace

namespace fmuFNAgent {

// Splits on commas or blanks; an entry opening with a double quote runs to the next lone quote and
// may hold commas and blanks, with a doubled quote kept as one. For example, ` 12, "a,""b" c`
// gives `12`, `a,"b` and `c`. Empty text gives no entries.
QStringList splitDelimited(const QString& text)
{
    QStringList entries;
    // The text ends at its end or at a NUL character.
    const qsizetype end = text.contains(QChar(0)) ? text.indexOf(QChar(0)) : text.size();
    qsizetype i = 0;
    // Reads past the end as NUL, so lookahead such as at(i + 1) never indexes out of range.
    const auto at = [&](qsizetype k) { return k < end ? text[k] : QChar(0); };
    while (blankOrControl(at(i)))
        ++i;
    while (i < end) {
        QString entry;
        // An unclosed quote takes the rest of the text into the entry.
        if (at(i) == QLatin1Char('"')) {
            ++i;
            while (i < end) {
                if (at(i) == QLatin1Char('"')) {
                    if (at(i + 1) != QLatin1Char('"')) {
                        ++i;
                        break;
                    }
                    ++i; // two quotes stand for one
                }
                entry += at(i);
                ++i;
            }
        } else {
            const qsizetype start = i;
            while (i < end && !blankOrControl(at(i)) && at(i) != QLatin1Char(','))
                ++i;
            entry = text.mid(start, i - start);
        }
        entries << entry;
        while (blankOrControl(at(i)))
            ++i;
        // Only a comma that is the text's last character adds an empty entry after it; a trailing
        // comma followed by blanks adds none.
        if (at(i) == QLatin1Char(',')) {
            if (i + 1 >= end)
                entries << QString(); // a comma at the very end
            do
                ++i;
            while (blankOrControl(at(i)));
        }
    }
    return entries;
}

} // namespace fmuFNAgent

using namespace fmuFNAgent;

TfmFNAgent::TfmFNAgent(QWidget* parent) : TPage(parent)
{
    using T = TfmFNAgent;
    PageForm f(this, "fmFNAgent", "Агент", Texts::Resource);
    // Creates the edit edt<tag> and its use box chkUse<tag>, checked from the start, so every
    // field is sent until its box is unchecked.
    const auto field = [&](QLineEdit*& edit, QCheckBox*& use, int32_t tag, const char* label, int maxLength) {
        edit = f.edit(QStringLiteral("edt%1").arg(tag), label, {}, {.maxLength = maxLength});
        use = f.check(QStringLiteral("chkUse%1").arg(tag), {});
        use->setChecked(true);
    };
    QScrollArea* fields = nullptr;
    f.row([&] {
        fields = f.scroll(QStringLiteral("qt_fields"), [&] {
            f.grid(2, [&] {
                static const char* const signs[7] = {
                    "Банк. пл. агент", "Банк. пл. субагент", "Пл. агент", "Пл. субагент",
                    "Поверенный",      "Комиссионер",        "Агент"};
                // The box at index `bit` is passed to SetBit as that index in GetAgentSign, so the
                // order of the signs fixes which bit each one feeds.
                for (int bit = 0; bit < 7; ++bit)
                    chkAgent[size_t(bit)] = f.check(QStringLiteral("chkAgent%1").arg(bit), signs[bit]);
            });
            f.group("Данные агента", [&] {
                f.form([&] {
                    field(edt1075, chkUse1075, 1075, "Тел. оператора перевода*:", 0);
                    field(edt1044, chkUse1044, 1044, "Опер. плат. агента:", 24);
                    field(edt1073, chkUse1073, 1073, "Тел. плат. агента*:", 0);
                    field(edt1074, chkUse1074, 1074, "Тел. опер. по приему плат.*:", 0);
                    field(edt1026, chkUse1026, 1026, "Наим. операт. перевода:", 64);
                    field(edt1005, chkUse1005, 1005, "Адр. операт. перевода:", 256);
                    field(edt1016, chkUse1016, 1016, "ИНН операт. перевода:", 12);
                });
            });
            f.group("Данные поставщика", [&] {
                f.form([&] {
                    field(edt1171, chkUse1171, 1171, "Тел. поставщика*:", 0);
                    field(edt1225, chkUse1225, 1225, "Наим. поставщика:", 256);
                });
            });
            f.form([&] {
                edtSupplierINN = f.edit("edtSupplierINN", "ИНН поставщика:", {}, {.maxLength = 12});
                chkUse1226 = f.check("chkUse1226", {});
                chkUse1226->setChecked(true);
                f.note("lblPhones", "* Можно указать несколько телефонных номеров, разделив их запятой")
                    ->setWordWrap(true);
            });
            rbTagsPosition = f.radio("rbTagsPosition", "Передавать теги в составе позиции");
            rbTagsDocument = f.radio("rbTagsDocument", "Передавать теги в составе документа");
            rbTagsPosition->setChecked(true);
            f.stretch();
        });
        f.buttonColumn([&] {
            btnFNSendAgentSign =
                f.button("btnFNSendAgentSign", "Передать признак агента", {}, &T::btnFNSendAgentSignClick);
            btnSendAgentData = f.button("btnSendAgentData", "Передать данные агента", {}, &T::btnSendAgentDataClick);
            btnSendSupplierINN =
                f.button("btnSendSupplierINN", "Передать ИНН поставщика", {}, &T::btnSendSupplierINNClick);
            btnSendSupplierData =
                f.button("btnSendSupplierData", "Передать данные поставщика", {}, &T::btnSendSupplierDataClick);
        });
    });
    FitScrollWidth(fields);
    f.onChange(rbTagsPosition, &T::UpdateView);
    f.onChange(rbTagsDocument, &T::UpdateView);

    // The phone flag is set for 1075, 1073 and 1074, the asterisk fields; their text may yield
    // several tags of the same number.
    agentFields_ = {Field{1075, edt1075, chkUse1075, true},  Field{1044, edt1044, chkUse1044, false},
                    Field{1073, edt1073, chkUse1073, true},  Field{1074, edt1074, chkUse1074, true},
                    Field{1026, edt1026, chkUse1026, false}, Field{1005, edt1005, chkUse1005, false},
                    Field{1016, edt1016, chkUse1016, false}};
    // Sets the enabled state for the radio checked above before any change signal has fired.
    UpdateView();
}

void TfmFNAgent::showEvent(QShowEvent* event)
{
    TPage::showEvent(event);
    // Refreshes the enabled state each time the page is shown.
    runGuarded([this] { UpdateView(); });
}

bool TfmFNAgent::positionTags() const { return rbTagsPosition->isChecked(); }

// The supplier INN and name are only sent in position mode, so their edits, the INN button and the
// name's use box are disabled in document mode.
void TfmFNAgent::UpdateView()
{
    const bool position = positionTags();
    for (QWidget* w : std::initializer_list<QWidget*>{edtSupplierINN, btnSendSupplierINN, edt1225, chkUse1225})
        w->setEnabled(position);
}

// Starts at 0 and passes the index of each checked box to SetBit; with no box checked the sign is
// 0.
uint8_t TfmFNAgent::GetAgentSign() const
{
    uint8_t sign = 0;
    for (int bit = 0; bit < int(chkAgent.size()); ++bit)
        if (chkAgent[size_t(bit)]->isChecked())
            SetBit(sign, bit);
    return sign;
}

// Adds each trimmed entry as a string tag of the same number to the composite being built; it is
// called only between FNBeginSTLVTag and FNSendSTLVTagOperation.
void TfmFNAgent::AddStrMultiTag(int32_t tag, const QString& value)
{
    for (const QString& entry : splitDelimited(value))
        Driver().AddTagStr(tag, entry.trimmed());
}

// Sends each trimmed entry as its own tag of the same number; empty text sends nothing.
void TfmFNAgent::SendStrMultiTag(int32_t tag, const QString& value)
{
    for (const QString& entry : splitDelimited(value))
        Driver().SendTagStr(tag, entry.trimmed());
}

void TfmFNAgent::SendAgentSignPosition() { Driver().SendTagByteOperation(1222, GetAgentSign()); }

void TfmFNAgent::SendAgentSignDocument() { Driver().SendTagByte(1057, GetAgentSign()); }

// Builds composite `tag` from the checked fields and sends it. With no field checked it returns
// before any driver call, so no empty composite is begun. The tag number must be set before
// FNBeginSTLVTag.
void TfmFNAgent::sendContainer(int32_t tag, const std::vector<Field>& fields)
{
    bool any = false;
    for (const Field& f : fields)
        any = any || f.use->isChecked();
    if (!any)
        return;
    TDriver& d = Driver();
    d.setTagNumber(tag);
    Check(d.FNBeginSTLVTag());
    for (const Field& f : fields) {
        if (!f.use->isChecked())
            continue;
        if (f.phones)
            AddStrMultiTag(f.tag, f.edit->text());
        else
            d.AddTagStr(f.tag, f.edit->text());
    }
    // The composite goes under the number it was begun with; TagNumber is not written again.
    Check(d.FNSendSTLVTagOperation());
}

void TfmFNAgent::SendAgentDataPosition()
{
    sendContainer(1223, std::vector<Field>(agentFields_.begin(), agentFields_.end()));
}

void TfmFNAgent::SendAgentDataDocument()
{
    for (const Field& f : agentFields_) {
        if (!f.use->isChecked())
            continue;
        if (f.phones)
            SendStrMultiTag(f.tag, f.edit->text());
        else
            Driver().SendTagStr(f.tag, f.edit->text());
    }
}

// Sent as a position tag through the Operation call; UpdateView disables its button in document
// mode.
void TfmFNAgent::SendSupplierINN()
{
    if (!chkUse1226->isChecked())
        return;
    Driver().SendTagStrOperation(1226, edtSupplierINN->text());
}

void TfmFNAgent::SendSupplierDataPosition()
{
    // Composite 1224 holds phone 1171, split into entries, and name 1225 as one string.
    sendContainer(1224, {Field{1171, edt1171, chkUse1171, true}, Field{1225, edt1225, chkUse1225, false}});
}

void TfmFNAgent::SendSupplierDataDocument()
{
    // The supplier's name is not a tag of the document.
    if (chkUse1171->isChecked())
        SendStrMultiTag(1171, edt1171->text());
}

void TfmFNAgent::btnFNSendAgentSignClick()
{
    // Each handler runs its driver calls inside an OperationScope for this page.
    OperationScope scope(this);
    if (positionTags())
        SendAgentSignPosition();
    else
        SendAgentSignDocument();
}

void TfmFNAgent::btnSendAgentDataClick()
{
    OperationScope scope(this);
    if (positionTags())
        SendAgentDataPosition();
    else
        SendAgentDataDocument();
}

void TfmFNAgent::btnSendSupplierINNClick()
{
    OperationScope scope(this);
    SendSupplierINN();
}

void TfmFNAgent::btnSendSupplierDataClick()
{
    OperationScope scope(this);
    // Returns before any driver call when neither supplier field is checked. In document mode a
    // checked name alone still sends nothing, since only 1171 is sent there.
    if (!chkUse1171->isChecked() && !chkUse1225->isChecked())
        return;
    if (positionTags())
        SendSupplierDataPosition();
    else
        SendSupplierDataDocument();
}
