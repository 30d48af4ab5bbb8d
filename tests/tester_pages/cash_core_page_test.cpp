// The CashCore page against the emulated register: the description of an error code, kept as it
// was when the register refuses the code.
#include "tests/support/page_test_fixture.h"

#include "tester/pages/service/fmu_cash_core.h"

#include <QLineEdit>
#include <QSpinBox>

namespace {

using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;

class TfmCashCorePageTest : public PageTest {};

TEST_F(TfmCashCorePageTest, DescriptionOfACodeAndTheOldTextKeptOnARefusal)
{
    TfmCashCore* p = open<TfmCashCore>();
    EXPECT_EQ(p->edtErrorCode->value(), 0);
    // The lower bound sits far below -1000000, so the code field takes negative codes freely.
    EXPECT_LT(p->edtErrorCode->minimum(), -1000000) << "no bounds";
    EXPECT_TRUE(p->edtErrorDescription->isReadOnly());

    p->edtErrorCode->setValue(1);
    // The click writes ErrorCode and then calls ReadErrorDescription as the only driver method.
    p->btnOpenDrawer->click();
    EXPECT_EQ(called(), QStringList({"ReadErrorDescription"}));
    EXPECT_EQ(written(0, Prop::ErrorCode), DriverVariant(int32_t(1)));
    const QString first = p->edtErrorDescription->text();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(panel(), panelText(0));

    // The emulated register refuses 256 and -1. The description keeps the text read for code 1,
    // and the panel starts with "(-6) ".
    for (int code : {256, -1}) {
        SCOPED_TRACE(code);
        p->edtErrorCode->setValue(code);
        p->btnOpenDrawer->click();
        EXPECT_EQ(p->edtErrorDescription->text(), first);
        EXPECT_TRUE(panel().startsWith(QStringLiteral("(-6) "))) << panel().toStdString();
    }

    // For each failure injected into ReadErrorDescription, the description is first set to
    // "старое" and must still hold that text afterwards.
    checkFailures(
        p, {{&TfmCashCore::btnOpenDrawer, Method::ReadErrorDescription}},
        {.before = [](TfmCashCore* page, const auto&) { page->edtErrorDescription->setText("старое"); },
         .after = [](TfmCashCore* page,
                     const auto&) { EXPECT_EQ(page->edtErrorDescription->text(), QStringLiteral("старое")); }});
}

} // namespace
