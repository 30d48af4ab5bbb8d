// The receipt attribute page against the emulated register: the simple attributes, the
// correction data, the composites with their members in order and only when checked, the item
// industry attribute with and without CashCore, the cashless payment data with its amount rule,
// the values refused before they reach the driver, and personal data kept out of the settings.
#include "tests/support/page_test_fixture.h"

#include "tester/pages/fiscal-storage/fmu_fn_check_attributes.h"
#include "tests/support/fiscal_tags.h"
#include "tests/support/wheel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeEdit>

#include <algorithm>
#include <functional>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::OleDateTime;
using kelvane::Prop;

class FnCheckAttributesPageTest : public PageTest {
protected:
    TfmFNCheckAttributes* page()
    {
        if (!page_)
            page_ = open<TfmFNCheckAttributes>();
        return page_;
    }
    // A receipt open on the register with one item; the journal empty.
    static void receiptWithItem()
    {
        testsupport::openReceiptWithItem();
        EmulatorControl::clearJournal();
    }
    // The journal as "method tag=value" lines (the value written for the tag, if any).
    static QStringList tagCalls()
    {
        QStringList out;
        for (const emu::JournalEntry& e : EmulatorControl::journal()) {
            QString line = QString::fromLatin1(e.name());
            if (const auto tag = e.written(Prop::TagNumber))
                line += QLatin1Char(' ') + kelvane::variantText(*tag);
            for (Prop p : {Prop::TagValueStr, Prop::TagValueInt, Prop::TagValueVLN, Prop::TagValueDateTime})
                if (const auto value = e.written(p))
                    line += QLatin1Char('=') + kelvane::variantText(*value);
            out << line;
        }
        return out;
    }
    std::vector<QCheckBox*> memberBoxes()
    {
        TfmFNCheckAttributes* p = page();
        return {p->chkCustomer,
                p->chkCustomerINN,
                p->chkCustomerAddress,
                p->chkCustomerBirthday,
                p->chkCustomerOrigin,
                p->chkCustomerDocumentType,
                p->chkCustomerDocumentData,
                p->chkOperationID,
                p->chkOperationData,
                p->chkOperationDateTime,
                p->chkFOIV,
                p->chkIndustryDocNumber,
                p->chkIndustryDocDate,
                p->chkIndustryReqValue};
    }

    TfmFNCheckAttributes* page_ = nullptr;
};

TEST_F(FnCheckAttributesPageTest, FormDefaultsAndPersonalDataOutOfTheSettings)
{
    TfmFNCheckAttributes* p = page();
    EXPECT_EQ(p->objectName(), "fmFNCheckAttributes");
    EXPECT_EQ(p->windowTitle(), "Атрибуты чека");
    for (QCheckBox* b : memberBoxes())
        EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
    EXPECT_FALSE(p->chCashlessDet->isChecked());
    ASSERT_EQ(p->cbCustomerDocumentType->count(), 14);
    EXPECT_EQ(p->cbCustomerDocumentType->currentIndex(), 0);
    EXPECT_EQ(p->cbCustomerDocumentType->itemData(13).toInt(), 40);
    EXPECT_EQ(p->cbCustomerDocumentType->itemText(9),
              "35. Разрешение на временное проживание (для лиц без гражданства)");
    p->cbCustomerDocumentType->showPopup();
    EXPECT_EQ(p->cbCustomerDocumentType->view()->minimumWidth(), 1600);
    p->cbCustomerDocumentType->hidePopup();
    EXPECT_EQ(p->edtOperationID->maxLength(), 3);
    EXPECT_EQ(p->edtCustomerOrigin->text(), "643");
    EXPECT_EQ(p->edtFOIV->text(), "001");

    // The basis number only for a correction by order.
    EXPECT_FALSE(p->edtDocNumber->isEnabled());
    p->cbCorrectionType->setCurrentIndex(1);
    EXPECT_TRUE(p->edtDocNumber->isEnabled());
    p->cbCorrectionType->setCurrentIndex(0);
    EXPECT_FALSE(p->edtDocNumber->isEnabled());

    const QStringList names = settings::ControlParamNames(QStringLiteral("x"), p);
    const auto stored = [&names](const char* control) {
        return std::any_of(names.begin(), names.end(), [control](const QString& name) {
            return name.endsWith(QLatin1Char('.') + QLatin1String(control));
        });
    };
    for (const char* kept : {"edtCustomerEmail", "edtCustomerOrigin", "cbCustomerDocumentType", "chkCustomer"})
        EXPECT_TRUE(stored(kept)) << kept;
    for (const char* personal :
         {"edtCustomer", "edtCustomerINN", "edtCustomerAddress", "dtCustomerBirthday", "edtCustomerDocumentData"})
        EXPECT_FALSE(stored(personal)) << personal;
}

// The customer's and sender's addresses and the user attribute go into the open receipt; without
// one the register refuses and the panel shows it.
TEST_F(FnCheckAttributesPageTest, SimpleAttributesGoIntoTheOpenReceipt)
{
    TfmFNCheckAttributes* p = page();
    receiptWithItem();
    p->edtCustomerEmail->setText(QStringLiteral("buyer@example.org"));
    p->edtUserAttributeName->setText(QStringLiteral("Имя"));
    p->edtUserAttributeValue->setText(QStringLiteral("Значение"));
    p->btnFnSendCustomerEmail->click();
    p->btnSendSenderEmail->click();
    p->btnSendUserAttribute->click();
    EXPECT_EQ(called(), QStringList({"FNSendCustomerEmail", "FNSendSenderEmail", "FNSendUserAttribute"}));
    EXPECT_EQ(written(0, Prop::CustomerEmail), DriverVariant(QStringLiteral("buyer@example.org")));
    EXPECT_EQ(written(1, Prop::EmailAddress), DriverVariant(p->edtSenderEmail->text()));
    EXPECT_EQ(written(2, Prop::UserAttributeName), DriverVariant(QStringLiteral("Имя")));
    EXPECT_EQ(written(2, Prop::UserAttributeValue), DriverVariant(QStringLiteral("Значение")));
    const auto tags = testsupport::sentTags();
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[0].tag.tag, 1008);
    EXPECT_EQ(tags[1].tag.tag, 1117);
    EXPECT_EQ(tags[2].tag.tag, 1084);
    ASSERT_EQ(tags[2].tag.members.size(), 2u);
    EXPECT_EQ(tags[2].tag.members[1].value, DriverVariant(QStringLiteral("Значение")));
    EXPECT_EQ(panel(), panelText(0));

    device([](emu::EmulatedDevice& d) { d.document.drop(); });
    p->btnFnSendCustomerEmail->click();
    EXPECT_EQ(panel(), QStringLiteral("(2) Данная команда требует другого состояния ФН"));
}

// Two tags for a correction of one's own, three by order; the date at midnight.
TEST_F(FnCheckAttributesPageTest, CorrectionDataSendsTwoOrThreeTags)
{
    TfmFNCheckAttributes* p = page();
    p->edtDocNumber->setText(QStringLiteral("12/5"));
    p->dtpDate->setDateTime(QDateTime(QDate(2024, 5, 17), QTime(9, 30)));
    const QString midnight = kelvane::variantText(DriverVariant(OleDateTime::fromDate(QDate(2024, 5, 17))));
    struct Case {
        int position;
        QStringList calls;
    };
    const Case cases[] = {
        {0, {"FNSendTag 1173=0", "FNSendTag 1178=" + midnight}},
        {1, {"FNSendTag 1173=1", "FNSendTag 1179=12/5", "FNSendTag 1178=" + midnight}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EmulatorControl::reset();
        receiptWithItem();
        p->cbCorrectionType->setCurrentIndex(c.position);
        p->btnSendCorrectionData->click();
        EXPECT_EQ(tagCalls(), c.calls);
        EXPECT_EQ(written(0, Prop::TagType), DriverVariant(int32_t(0)));
        EXPECT_EQ(testsupport::sentTags().size(), size_t(c.calls.size()));
        EXPECT_EQ(panel(), panelText(0));
    }
}

// Members in table order, dates inside composites as "dd.mm.yyyy" text, the document type's code
// in decimal, the operation's date and time as a time value.
TEST_F(FnCheckAttributesPageTest, CompositesSendTheirMembersInOrder)
{
    TfmFNCheckAttributes* p = page();
    receiptWithItem();
    p->edtCustomer->setText(QStringLiteral("Иванов И.И."));
    p->edtCustomerINN->setText(QStringLiteral("500100732259"));
    p->edtCustomerAddress->setText(QStringLiteral("Москва"));
    p->dtCustomerBirthday->setDate(QDate(1980, 2, 3));
    p->cbCustomerDocumentType->setCurrentIndex(5);
    p->edtCustomerDocumentData->setText(QStringLiteral("4500 123456"));
    p->btnSendCustomerData->click();
    EXPECT_EQ(tagCalls(), QStringList({"FNBeginSTLVTag 1256", "FNAddTag 1227=Иванов И.И.", "FNAddTag 1228=500100732259",
                                       "FNAddTag 1243=03.02.1980", "FNAddTag 1244=643", "FNAddTag 1245=31",
                                       "FNAddTag 1246=4500 123456", "FNAddTag 1254=Москва", "FNSendSTLVTag 1256"}));
    ASSERT_EQ(testsupport::sentTags().size(), 1u);
    const emu::FiscalTag customer = testsupport::sentTags()[0].tag;
    ASSERT_EQ(customer.members.size(), 7u);
    EXPECT_EQ(customer.members[2].type, 7); // the birthday is text

    EmulatorControl::clearJournal();
    p->edtOperationID->setText(QStringLiteral("255"));
    p->edtOperationData->setText(QStringLiteral("данные"));
    p->dtOperationDate->setDate(QDate(2024, 5, 17));
    p->dtOperationTime->setTime(QTime(13, 45, 10));
    p->btnSendOperationRequisite->click();
    const QString when = kelvane::variantText(
        DriverVariant(OleDateTime::fromQDateTime(QDateTime(QDate(2024, 5, 17), QTime(13, 45, 10)))));
    EXPECT_EQ(tagCalls(), QStringList({"FNBeginSTLVTag 1270", "FNAddTag 1271=255", "FNAddTag 1272=данные",
                                       "FNAddTag 1273=" + when, "FNSendSTLVTag 1270"}));
    EXPECT_EQ(lastCall("FNAddTag").written(Prop::TagType), DriverVariant(int32_t(6)));

    EmulatorControl::clearJournal();
    p->edtIndustryDocNumber->setText(QStringLiteral("N-1"));
    p->dtIndustryDocDate->setDate(QDate(2023, 12, 31));
    p->edtIndustryReqValue->setText(QStringLiteral("знач"));
    p->btnSendIndustryRequisite->click();
    EXPECT_EQ(tagCalls(), QStringList({"FNBeginSTLVTag 1261", "FNAddTag 1262=001", "FNAddTag 1263=31.12.2023",
                                       "FNAddTag 1264=N-1", "FNAddTag 1265=знач", "FNSendSTLVTag 1261"}));
    EXPECT_EQ(testsupport::sentTags().size(), 3u);
    EXPECT_EQ(panel(), panelText(0));
}

TEST_F(FnCheckAttributesPageTest, UncheckedMembersLeaveCompositesEmptyButSent)
{
    TfmFNCheckAttributes* p = page();
    receiptWithItem();
    for (QCheckBox* b : memberBoxes())
        b->setChecked(false);
    p->btnSendCustomerData->click();
    p->btnSendOperationRequisite->click();
    p->btnSendIndustryRequisite->click();
    EXPECT_EQ(called(), QStringList({"FNBeginSTLVTag", "FNSendSTLVTag", "FNBeginSTLVTag", "FNSendSTLVTag",
                                     "FNBeginSTLVTag", "FNSendSTLVTag"}));
    const auto tags = testsupport::sentTags();
    ASSERT_EQ(tags.size(), 3u);
    for (const emu::SentFiscalTag& t : tags)
        EXPECT_TRUE(t.tag.members.empty()) << t.tag.tag;
}

// With CashCore the item's industry attribute is the composite 1260 bound to the item; without
// it, its members go one by one as item-bound text tags.
TEST_F(FnCheckAttributesPageTest, TheItemIndustryAttributeFollowsCashCore)
{
    TfmFNCheckAttributes* p = page();
    p->chkIndustryDocNumber->setChecked(false);
    p->dtIndustryDocDate->setDate(QDate(2023, 12, 31));
    p->edtIndustryReqValue->setText(QStringLiteral("v"));

    EmulatorControl::presetModelParam(28, true);
    receiptWithItem();
    p->btnSendIndustryRequisiteOperation->click();
    EXPECT_EQ(tagCalls(), QStringList({"ReadModelParamValue", "FNBeginSTLVTag 1260", "FNAddTag 1262=001",
                                       "FNAddTag 1263=31.12.2023", "FNAddTag 1265=v", "FNSendSTLVTagOperation 1260"}));
    ASSERT_EQ(testsupport::sentTags().size(), 1u);
    EXPECT_EQ(testsupport::sentTags()[0].scope, emu::SentFiscalTag::Scope::Operation);

    EmulatorControl::reset();
    EmulatorControl::presetModelParam(28, false);
    receiptWithItem();
    p->btnSendIndustryRequisiteOperation->click();
    EXPECT_EQ(tagCalls(), QStringList({"ReadModelParamValue", "FNSendTagOperation 1262=001",
                                       "FNSendTagOperation 1263=31.12.2023", "FNSendTagOperation 1265=v"}));
    EXPECT_EQ(testsupport::sentTags().size(), 3u);
    EXPECT_EQ(panel(), panelText(0));
}

// The amount: "," or "." as the point, kopecks rounded with halves to even, sent as a VLN of six
// bytes whose add is checked; the optional details only when their box is checked.
TEST_F(FnCheckAttributesPageTest, CashlessPaymentDataAndItsAmount)
{
    TfmFNCheckAttributes* p = page();
    p->edtCashlessPaymentSign->setText(QStringLiteral("2"));
    p->edtCashlessID->setText(QStringLiteral("ID-7"));
    p->edtCashlessDet->setText(QStringLiteral("доп"));
    const std::pair<const char*, const char*> amounts[] = {
        {"0,125", "12"}, {"0.125", "12"}, {"0,375", "38"}, {"10.5", "1050"}};
    for (const auto& [text, kopecks] : amounts) {
        SCOPED_TRACE(text);
        EmulatorControl::reset();
        receiptWithItem();
        p->edtCashlessSumm->setText(QString::fromLatin1(text));
        p->btnSendCashlessPaymentInfo->click();
        EXPECT_EQ(tagCalls(), QStringList({"FNBeginSTLVTag 1235", QStringLiteral("FNAddTag 1082=") + kopecks,
                                           "FNAddTag 1236=2", "FNAddTag 1237=ID-7", "FNSendSTLVTag 1235"}));
        EXPECT_EQ(written(1, Prop::TagType), DriverVariant(int32_t(3)));
        EXPECT_EQ(written(1, Prop::TagValueLength), DriverVariant(int32_t(6)));
        ASSERT_EQ(testsupport::sentTags().size(), 1u);
        ASSERT_EQ(testsupport::sentTags()[0].tag.members.size(), 3u);
        EXPECT_EQ(testsupport::sentTags()[0].tag.members[0].bytes.size(), 6);
        EXPECT_EQ(panel(), panelText(0));
    }
    p->chCashlessDet->setChecked(true);
    EmulatorControl::clearJournal();
    p->btnSendCashlessPaymentInfo->click();
    EXPECT_EQ(tagCalls().at(4), QStringLiteral("FNAddTag 1238=доп"));
}

// A negative amount goes to the driver, which refuses it: the add is checked, so the composite
// stays open and unsent. Values the page cannot pass on are refused before the driver sees them.
TEST_F(FnCheckAttributesPageTest, RefusedAmountsAndByteValues)
{
    TfmFNCheckAttributes* p = page();
    receiptWithItem();
    p->edtCashlessSumm->setText(QStringLiteral("-1"));
    p->btnSendCashlessPaymentInfo->click();
    EXPECT_EQ(tagCalls(), QStringList({"FNBeginSTLVTag 1235", "FNAddTag 1082=-100"}));
    EXPECT_EQ(panel(), QStringLiteral("(114) Неверное значение тега 1082"));
    EXPECT_TRUE(testsupport::compositeOpen());
    EXPECT_TRUE(testsupport::sentTags().empty());
    EXPECT_TRUE(errors().isEmpty());

    struct Case {
        const char* name;
        std::function<void(TfmFNCheckAttributes*)> input;
        QPushButton* TfmFNCheckAttributes::*button;
        QString message;
    };
    const QString field = QStringLiteral("Некорректное значение в поле\r\n\"%1\"");
    const Case cases[] = {
        {"amount too large for kopecks", [](auto* q) { q->edtCashlessSumm->setText(QStringLiteral("1e300")); },
         &TfmFNCheckAttributes::btnSendCashlessPaymentInfo, field.arg(QStringLiteral("Сумма оплаты безнал."))},
        {"amount not a number", [](auto* q) { q->edtCashlessSumm->setText(QStringLiteral("abc")); },
         &TfmFNCheckAttributes::btnSendCashlessPaymentInfo, field.arg(QStringLiteral("Сумма оплаты безнал."))},
        {"payment sign above a byte",
         [](auto* q) {
             q->edtCashlessSumm->setText(QStringLiteral("1"));
             q->edtCashlessPaymentSign->setText(QStringLiteral("300"));
         },
         &TfmFNCheckAttributes::btnSendCashlessPaymentInfo,
         field.arg(QStringLiteral("Признак способа оплаты безнал."))},
        {"operation identifier above a byte", [](auto* q) { q->edtOperationID->setText(QStringLiteral("999")); },
         &TfmFNCheckAttributes::btnSendOperationRequisite, field.arg(QStringLiteral("Ид. операции"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::clearJournal();
        const int shown = int(errors().size());
        c.input(p);
        (p->*c.button)->click();
        ASSERT_EQ(errors().size(), shown + 1);
        EXPECT_EQ(errors().last(), c.message);
        EXPECT_TRUE(called().isEmpty()); // refused before the composite is begun
        EXPECT_TRUE(allEnabled(p));
    }
    // Infinite and undefined amounts never reach the driver either.
    for (const char* text : {"inf", "nan"}) {
        SCOPED_TRACE(text);
        EmulatorControl::clearJournal();
        p->edtCashlessPaymentSign->setText(QStringLiteral("1"));
        p->edtCashlessSumm->setText(QString::fromLatin1(text));
        p->btnSendCashlessPaymentInfo->click();
        EXPECT_TRUE(called().isEmpty()); // refused before the composite is begun
    }
}

// A member the register refuses ends the composite unsent; the register goes on working.
TEST_F(FnCheckAttributesPageTest, AFailedMemberLeavesTheCompositeOpenAndUnsent)
{
    TfmFNCheckAttributes* p = page();
    receiptWithItem();
    EmulatorControl::forceResults(Method::FNAddTag, {0, 115});
    p->btnSendCustomerData->click();
    EXPECT_EQ(called(), QStringList({"FNBeginSTLVTag", "FNAddTag", "FNAddTag"}));
    EXPECT_EQ(panel(), panelText(115));
    EXPECT_TRUE(testsupport::compositeOpen());
    EXPECT_TRUE(testsupport::sentTags().empty());
    p->btnSendIndustryRequisite->click();
    EXPECT_EQ(panel(), panelText(0));
    ASSERT_EQ(testsupport::sentTags().size(), 1u);
    EXPECT_EQ(testsupport::sentTags()[0].tag.tag, 1261);
}

TEST_F(FnCheckAttributesPageTest, EachButtonShowsItsFailure)
{
    TfmFNCheckAttributes* p = page();
    checkFailures(p,
                  {{&TfmFNCheckAttributes::btnFnSendCustomerEmail, Method::FNSendCustomerEmail},
                   {&TfmFNCheckAttributes::btnSendSenderEmail, Method::FNSendSenderEmail},
                   {&TfmFNCheckAttributes::btnSendUserAttribute, Method::FNSendUserAttribute},
                   {&TfmFNCheckAttributes::btnSendCorrectionData, Method::FNSendTag},
                   {&TfmFNCheckAttributes::btnSendCustomerData, Method::FNSendSTLVTag},
                   {&TfmFNCheckAttributes::btnSendOperationRequisite, Method::FNSendSTLVTag},
                   {&TfmFNCheckAttributes::btnSendIndustryRequisite, Method::FNBeginSTLVTag},
                   {&TfmFNCheckAttributes::btnSendIndustryRequisiteOperation, Method::ReadModelParamValue},
                   {&TfmFNCheckAttributes::btnSendCashlessPaymentInfo, Method::FNAddTag}},
                  {.before = [](TfmFNCheckAttributes*, const auto&) { receiptWithItem(); }});
}

// The wheel over the page moves its sheet by a tenth of the wheel's delta, up for a positive
// delta, within the sheet's range, wherever the pointer is on the page: the wheel goes to the
// control under the pointer, as a user's does, and over a list or a date the sheet scrolls while
// the control keeps its value.
TEST_F(FnCheckAttributesPageTest, TheWheelScrollsTheSheetByATenthOfItsDelta)
{
    TfmFNCheckAttributes* p = page();
    window_->resize(1024, 400); // a window a user made low
    window_->show();
    QCoreApplication::processEvents();
    QScrollArea* sheet = nullptr;
    for (QWidget* w = p->parentWidget(); w && !sheet; w = w->parentWidget())
        sheet = qobject_cast<QScrollArea*>(w);
    ASSERT_NE(sheet, nullptr);
    QScrollBar* bar = sheet->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100) << "the page is longer than its sheet";

    // Turns the wheel with the pointer on the middle of the control; returns the innermost widget
    // there.
    const auto turnOver = [&](QWidget* control, int delta) {
        const QPoint global = testsupport::middleOf(control);
        QWidget* under = testsupport::widgetUnder(window_.get(), global);
        EXPECT_TRUE(testsupport::turnWheel(window_.get(), global, delta));
        return under;
    };

    // Over the controls a user rolls the wheel over: the sheet moves, their values stay.
    const QDate date = p->dtpDate->date();
    const int type = p->cbCorrectionType->currentIndex();
    const int document = p->cbCustomerDocumentType->currentIndex();
    for (QWidget* control : std::initializer_list<QWidget*>{p->cbCorrectionType, p->dtpDate, p->cbCustomerDocumentType,
                                                            p->edtCustomer, p->chkCustomer}) {
        SCOPED_TRACE(control->objectName().toStdString());
        bar->setValue(0);
        sheet->ensureWidgetVisible(control);
        QCoreApplication::processEvents();
        const int before = bar->value();
        ASSERT_LE(before + 12, bar->maximum());
        QWidget* under = turnOver(control, -120);
        EXPECT_TRUE(under == control || control->isAncestorOf(under)) << "the pointer is on the control";
        EXPECT_EQ(bar->value(), before + 12);
        turnOver(control, 120);
        EXPECT_EQ(bar->value(), before);
    }
    EXPECT_EQ(p->dtpDate->date(), date);
    EXPECT_EQ(p->cbCorrectionType->currentIndex(), type);
    EXPECT_EQ(p->cbCustomerDocumentType->currentIndex(), document);

    // The pointer kept on the middle of the sheet while the page moves under it.
    bar->setValue(0);
    const struct {
        const char* name;
        int delta;
        int position; // afterwards
    } steps[] = {
        {"one notch down", -120, 12},
        {"another notch down", -120, 24},
        {"a small delta, cut to whole tenths", -15, 25},
        {"one notch up", 120, 13},
        {"far up: stops at the top", 1200, 0},
        {"far down: stops at the bottom", -1000000, bar->maximum()},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        turnOver(sheet->viewport(), step.delta);
        EXPECT_EQ(bar->value(), step.position);
    }
    EXPECT_TRUE(called().isEmpty());
}

} // namespace
