// Model parameters: integer and Boolean reads, the one-line getters and their numbers, the
// model-family test.
#include "tdriver_fixture.h"

#include "common/errors.h"

#include <functional>

using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;

namespace {

using ModelParams = TDriverFixture;

// Takes the newest ReadModelParamValue entry in the emulator journal and returns the
// ModelParamNumber written for it. It returns -1 when there is no such call and INT32_MIN when no
// integer number was written. The journal accumulates within a test, so only the last entry tells
// which number the latest getter used.
int lastParamNumber()
{
    const auto calls = TDriverFixture::callsOf(Method::ReadModelParamValue);
    return calls.empty() ? -1 : TDriverFixture::writtenInt(calls.back(), Prop::ModelParamNumber);
}

// Each getter must write its own number before reading. CapEJournal and GetCapEJournal both read
// 34. The size check of 56 catches a row dropped from the table.
TEST_F(ModelParams, EveryGetterReadsItsOwnNumber)
{
    struct Getter {
        const char* name;
        int number;
        std::function<void(TDriver&)> call;
    };
    // A table of getters, one macro each: kept as written.
    // clang-format off
#define BOOL_GETTER(N, num) {#N, num, [](TDriver& d) { d.N(); }}
    const std::vector<Getter> getters = {
        BOOL_GETTER(CapJrnSensor, 1), BOOL_GETTER(CapJrnOpticalSensor, 2), BOOL_GETTER(CapJrnLeverSensor, 3),
        BOOL_GETTER(CapRecSensor, 4), BOOL_GETTER(CapRecOpticalSensor, 5), BOOL_GETTER(CapRecLeverSensor, 6),
        BOOL_GETTER(CapSlpDocumentHiSensor, 7), BOOL_GETTER(CapSlpDocumentLoSensor, 8),
        BOOL_GETTER(CapCoverSensor, 9), BOOL_GETTER(CapEKLZOverflowSensor, 10), BOOL_GETTER(CapTaxCalc, 11),
        BOOL_GETTER(TaxCalcField, 12), BOOL_GETTER(CapCashDrawerAsPresenter, 13),
        BOOL_GETTER(CapCashDrawerSensor, 14), BOOL_GETTER(CapPrsPaperInSensor, 15),
        BOOL_GETTER(CapPrsPaperOutSensor, 16), BOOL_GETTER(CapPresenter, 17),
        BOOL_GETTER(CapPresenterCommands, 18), BOOL_GETTER(CapBillAcceptor, 19), BOOL_GETTER(CapSlip, 20),
        BOOL_GETTER(CapNonfiscalDocument, 21), BOOL_GETTER(CapJournal, 22), BOOL_GETTER(CapTaxKeyboard, 23),
        BOOL_GETTER(Font1Width, 24), BOOL_GETTER(Font2Width, 25), BOOL_GETTER(SwapLineBytes, 26),
        BOOL_GETTER(FirstDrawLine, 27), BOOL_GETTER(CapCashCore, 28), BOOL_GETTER(InnDigitCount, 29),
        BOOL_GETTER(RnmDigitCount, 30), BOOL_GETTER(GetModelID, 32), BOOL_GETTER(CapEJournal, 34),
        BOOL_GETTER(GetCapEJournal, 34), BOOL_GETTER(CapCutterPresent, 35), BOOL_GETTER(DefaultTaxPassword, 36),
        BOOL_GETTER(DefaultSysPassword, 37), BOOL_GETTER(LongRnmDigitCount, 38),
        BOOL_GETTER(LongSerialDigitCount, 39), BOOL_GETTER(CapTaxPasswordLock, 40),
        BOOL_GETTER(CapInnLeadingZeros, 41), BOOL_GETTER(CapRnmLeadingZeros, 42), BOOL_GETTER(CapAltProtocol, 44),
        BOOL_GETTER(CapWrapNonFiscalString, 45), BOOL_GETTER(CapWrapWithFontNonFiscapString, 46),
        BOOL_GETTER(CapWrapFiscalString, 47), BOOL_GETTER(CapWrapWithFontFiscalString, 48),
        BOOL_GETTER(CapChiefCashier, 49), BOOL_GETTER(CapLastPrintResult, 50),
        BOOL_GETTER(CapLoadBlockGraphics, 51), BOOL_GETTER(CapErrorDescription, 52),
        BOOL_GETTER(MaxCmdLength, 53), BOOL_GETTER(CapPrintFlagsGraphics, 54), BOOL_GETTER(MaxLineWidth, 55),
        BOOL_GETTER(CapSKNO, 57), BOOL_GETTER(CapFN, 71), BOOL_GETTER(FSTableNumber, 72),
    };
#undef BOOL_GETTER
    // clang-format on
    EXPECT_EQ(getters.size(), 56u);
    for (const Getter& g : getters) {
        SCOPED_TRACE(g.name);
        EXPECT_NO_THROW(g.call(drv())); // the register knows every parameter a getter asks for
        EXPECT_EQ(lastParamNumber(), g.number);
    }
}

// The variant's type matters as well as its value. 27 comes back as the integer 1, not true, while
// 28, 40, 50, 51, 57 and 71 come back as Booleans.
TEST_F(ModelParams, TheRegisterAnswersBooleansAsBooleansAndNumbersAsIntegers)
{
    struct Case {
        int number;
        DriverVariant expected;
    };
    const std::vector<Case> cases = {
        {27, int32_t(1)},   {28, false},       {32, int32_t(19)}, {40, true}, {50, true},        {51, true},
        {53, int32_t(256)}, {55, int32_t(72)}, {57, false},       {71, true}, {72, int32_t(18)}, {73, int32_t(19)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        drv().setModelParamNumber(c.number);
        ASSERT_EQ(drv().ReadModelParamValue(), 0);
        EXPECT_EQ(drv().ModelParamValue(), c.expected);
    }
    // The getters built on them.
    EXPECT_TRUE(drv().CapFN());
    EXPECT_FALSE(drv().CapCashCore());
    EXPECT_EQ(drv().FSTableNumber(), 18);
    EXPECT_EQ(drv().MaxLineWidth(), 72); // bytes: the 576 dots of the head
}

// Parameter 200 is preset outside any getter's range. Only a Boolean true gives true, so integer 1
// and the text "True" both read false.
TEST_F(ModelParams, ReadBoolParamIsTrueOnlyForTheBooleanTrue)
{
    struct Case {
        const char* what;
        DriverVariant value;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"Boolean true", true, true},     {"Boolean false", false, false},
        {"integer 1", int32_t(1), false}, {"integer -1", int32_t(-1), false},
        {"integer 0", int32_t(0), false}, {"text True", QStringLiteral("True"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emu::EmulatorControl::presetModelParam(200, c.value);
        EXPECT_EQ(drv().ReadBoolParam(200), c.expected);
    }
}

// Integers pass as they are. Text is parsed with an optional plus sign. A Boolean, trailing
// letters, a fraction, a value above 2147483647 and empty text all raise a UserError. Its message
// quotes the value's text form, which is why true appears as "True".
TEST_F(ModelParams, ReadIntParamConvertsTheTextFormOrRaisesTheConversionError)
{
    struct Case {
        DriverVariant value;
        std::optional<int32_t> expected; // none: the conversion error
        QString message;
    };
    const std::vector<Case> cases = {
        {int32_t(15), 15, {}},
        {int32_t(-7), -7, {}},
        {QStringLiteral("42"), 42, {}},
        {QStringLiteral("+3"), 3, {}},
        {true, std::nullopt, QStringLiteral("Некорректное целое число: \"True\"")},
        {QStringLiteral("12abc"), std::nullopt, QStringLiteral("Некорректное целое число: \"12abc\"")},
        {1.5, std::nullopt, QStringLiteral("Некорректное целое число: \"1.5\"")},
        {QStringLiteral("99999999999"), std::nullopt, QStringLiteral("Некорректное целое число: \"99999999999\"")},
        {QString(), std::nullopt, QStringLiteral("Некорректное целое число: \"\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kelvane::variantText(c.value).toStdString());
        emu::EmulatorControl::presetModelParam(201, c.value);
        if (c.expected) {
            EXPECT_EQ(drv().ReadIntParam(201), *c.expected);
            continue;
        }
        // The conversion error must be a UserError. A SilentAbort here would end the handler
        // without a message, so it is reported as a failure.
        try {
            drv().ReadIntParam(201);
            ADD_FAILURE() << "no exception";
        } catch (const UserError& e) {
            EXPECT_EQ(e.message(), c.message);
        } catch (const SilentAbort&) {
            ADD_FAILURE() << "a conversion error must not end the handler silently";
        }
    }
}

// An unsupported number ends the caller with SilentAbort, and the non-zero result code is left for
// the caller to inspect.
TEST_F(ModelParams, AnUnknownNumberEndsTheCallerSilently)
{
    EXPECT_THROW(drv().ReadIntParam(31), SilentAbort);
    EXPECT_NE(drv().ResultCode(), 0);
    EXPECT_THROW(drv().ReadBoolParam(999), SilentAbort);
}

// The cases put the edges at 15/16 and 21/22. 32, 45 and 46 are in the set; 31, 37, 47 and 0 are
// not. Each call reads parameter 32 afresh, as lastParamNumber confirms.
TEST_F(ModelParams, IsModelType2AtTheEdgesOfItsSet)
{
    const std::vector<std::pair<int, bool>> cases = {
        {15, false}, {16, true},  {19, true}, {21, true}, {22, false}, {31, false},
        {32, true},  {37, false}, {45, true}, {46, true}, {47, false}, {0, false},
    };
    for (const auto& [model, expected] : cases) {
        SCOPED_TRACE(model);
        emu::EmulatorControl::presetModelParam(32, int32_t(model));
        EXPECT_EQ(drv().IsModelType2(), expected);
        EXPECT_EQ(lastParamNumber(), 32);
    }
}

// This test has no fixture. It builds a TDriver directly under an emulator profile, one scope per
// model, so each object sees only its own register.
TEST(ModelFamily, TheModelFollowsTheRegistersProfile)
{
    for (const auto& [model, expected] : std::vector<std::pair<int, bool>>{{19, true}, {47, false}}) {
        SCOPED_TRACE(model);
        emu::EmulatorProfile profile;
        profile.modelId = model;
        emu::EmulatorScope scope(profile);
        TDriver d;
        EXPECT_EQ(d.GetModelID(), model);
        EXPECT_EQ(d.IsModelType2(), expected);
    }
}

} // namespace
