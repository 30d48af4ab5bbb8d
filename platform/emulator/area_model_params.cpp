// Area: the model parameters the component reports per model, read by number. Boolean facts are
// Boolean values, counts and numbers are integers; a number the model does not know fails.
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"
#include "platform/emulator/model_param_list.h"

#include <vector>

#include <iterator>
#include <optional>

namespace emu {

using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;

namespace {

struct ModelParam {
    int number;
    const char* name;
    enum Kind { Bool, Int } kind;
    int value; // the default: 0/1 for a Boolean
};

// The parameters of the family's desktop registers with a fiscal storage and an 80 mm printer.
// Parameter 32 (the model) and 71 (fiscal storage) follow the register instead of the table;
// 75 (the table of the automatic device's number) follows the table layout: 24 on the old one,
// 16 on the new one.
constexpr ModelParam kParams[] = {
    {1, "CapJrnSensor", ModelParam::Bool, 0},
    {2, "CapJrnOpticalSensor", ModelParam::Bool, 0},
    {3, "CapJrnLeverSensor", ModelParam::Bool, 0},
    {4, "CapRecSensor", ModelParam::Bool, 1},
    {5, "CapRecOpticalSensor", ModelParam::Bool, 1},
    {6, "CapRecLeverSensor", ModelParam::Bool, 1},
    {7, "CapSlpDocumentHiSensor", ModelParam::Bool, 0},
    {8, "CapSlpDocumentLoSensor", ModelParam::Bool, 0},
    {9, "CapCoverSensor", ModelParam::Bool, 1},
    {10, "CapEKLZOverflowSensor", ModelParam::Bool, 0},
    {11, "CapTaxCalc", ModelParam::Bool, 1},
    {12, "TaxCalcField", ModelParam::Int, 1},
    {13, "CapCashDrawerAsPresenter", ModelParam::Bool, 0},
    {14, "CapCashDrawerSensor", ModelParam::Bool, 1},
    {15, "CapPrsPaperInSensor", ModelParam::Bool, 0},
    {16, "CapPrsPaperOutSensor", ModelParam::Bool, 0},
    {17, "CapPresenter", ModelParam::Bool, 0},
    {18, "CapPresenterCommands", ModelParam::Bool, 0},
    {19, "CapBillAcceptor", ModelParam::Bool, 0},
    {20, "CapSlip", ModelParam::Bool, 0},
    {21, "CapNonfiscalDocument", ModelParam::Bool, 1},
    {22, "CapJournal", ModelParam::Bool, 0},
    {23, "CapTaxKeyboard", ModelParam::Bool, 0},
    {24, "Font1Width", ModelParam::Int, 48},
    {25, "Font2Width", ModelParam::Int, 24},
    {26, "SwapLineBytes", ModelParam::Bool, 0},
    {27, "FirstDrawLine", ModelParam::Int, 1},
    {28, "CapCashCore", ModelParam::Bool, 0},
    {29, "InnDigitCount", ModelParam::Int, 12},
    {30, "RnmDigitCount", ModelParam::Int, 10},
    {32, "ModelID", ModelParam::Int, 0},
    {34, "CapEJournal", ModelParam::Bool, 0},
    {35, "CapCutterPresent", ModelParam::Bool, 1},
    {36, "DefaultTaxPassword", ModelParam::Int, 0},
    {37, "DefaultSysPassword", ModelParam::Int, 30},
    {38, "LongRnmDigitCount", ModelParam::Int, 16},
    {39, "LongSerialDigitCount", ModelParam::Int, 16},
    {40, "CapTaxPasswordLock", ModelParam::Bool, 1},
    {41, "CapInnLeadingZeros", ModelParam::Bool, 1},
    {42, "CapRnmLeadingZeros", ModelParam::Bool, 1},
    {44, "CapAltProtocol", ModelParam::Bool, 0},
    {45, "CapWrapNonFiscalString", ModelParam::Bool, 1},
    {46, "CapWrapWithFontNonFiscapString", ModelParam::Bool, 1},
    {47, "CapWrapFiscalString", ModelParam::Bool, 1},
    {48, "CapWrapWithFontFiscalString", ModelParam::Bool, 1},
    {49, "CapChiefCashier", ModelParam::Bool, 0},
    {50, "CapLastPrintResult", ModelParam::Bool, 1},
    {51, "CapLoadBlockGraphics", ModelParam::Bool, 1},
    {52, "CapErrorDescription", ModelParam::Bool, 1},
    {53, "MaxCmdLength", ModelParam::Int, 256},
    {54, "CapPrintFlagsGraphics", ModelParam::Bool, 1},
    {55, "MaxLineWidth", ModelParam::Int, 72}, // bytes of a dot line (576 dots)
    {57, "CapSKNO", ModelParam::Bool, 0},
    {71, "CapFN", ModelParam::Bool, 1},
    {72, "FSTableNumber", ModelParam::Int, 18},
    {73, "OFDTableNumber", ModelParam::Int, 19},
    {75, "AutomatTableNumber", ModelParam::Int, 24},
};

const ModelParam* findParam(int number)
{
    for (const ModelParam& p : kParams)
        if (p.number == number)
            return &p;
    return nullptr;
}

// The value of a parameter on this register: a preset first, then the register's own facts.
std::optional<DriverVariant> paramValue(EmulatedDevice& d, int number)
{
    if (auto it = d.modelParams.find(number); it != d.modelParams.end())
        return it->second;
    const ModelParam* p = findParam(number);
    if (!p)
        return std::nullopt;
    switch (number) {
    case 32: return DriverVariant(int32_t(d.profile().modelId));
    case 71: return DriverVariant(d.fsPresent);
    case 75: return DriverVariant(int32_t(newTableLayout(d) ? 16 : 24));
    default: break;
    }
    if (p->kind == ModelParam::Bool)
        return DriverVariant(p->value != 0);
    return DriverVariant(int32_t(p->value));
}

int32_t unknownParam(CallContext& ctx, int number)
{
    return ctx.fail(codes::kBadParameter, QStringLiteral("Параметр модели %1 не поддерживается").arg(number));
}

int32_t readModelParamValue(CallContext& ctx)
{
    const int number = ctx.getInt(Prop::ModelParamNumber);
    const std::optional<DriverVariant> value = paramValue(ctx.device(), number);
    if (!value)
        return unknownParam(ctx, number);
    ctx.setVariant(Prop::ModelParamValue, *value);
    ctx.setInt(Prop::ModelParamCount, int(std::size(kParams)));
    return codes::kOk;
}

int32_t readModelParamDescription(CallContext& ctx)
{
    const int number = ctx.getInt(Prop::ModelParamNumber);
    const ModelParam* p = findParam(number);
    if (!p) {
        if (ctx.device().modelParams.count(number) == 0)
            return unknownParam(ctx, number);
        ctx.setString(Prop::ModelParamDescription, QStringLiteral("Param%1").arg(number));
        return codes::kOk;
    }
    ctx.setString(Prop::ModelParamDescription, QString::fromLatin1(p->name));
    ctx.setInt(Prop::ModelParamCount, int(std::size(kParams)));
    return codes::kOk;
}

// The numbers in index order: the model's list, then preset numbers it lacks.
std::vector<int> paramNumbers(EmulatedDevice& d)
{
    std::vector<int> numbers;
    for (const ModelParam& p : kParams)
        numbers.push_back(p.number);
    for (const auto& [number, value] : d.modelParams)
        if (!findParam(number))
            numbers.push_back(number);
    return numbers;
}

int32_t readModelParam(CallContext& ctx)
{
    const int index = ctx.getInt(Prop::ModelParamIndex);
    const std::vector<int> numbers = paramNumbers(ctx.device());
    if (index < 0 || index >= int(numbers.size()))
        return ctx.fail(codes::kBadParameter, QStringLiteral("Неверный индекс параметра модели %1").arg(index));
    const int number = numbers[size_t(index)];
    const ModelParam* p = findParam(number);
    ctx.setInt(Prop::ModelParamNumber, number);
    ctx.setString(Prop::ModelParamDescription,
                  p ? QString::fromLatin1(p->name) : QStringLiteral("Param%1").arg(number));
    ctx.setVariant(Prop::ModelParamValue, *paramValue(ctx.device(), number));
    ctx.setInt(Prop::ModelParamCount, int(numbers.size()));
    return codes::kOk;
}

} // namespace

std::optional<DriverVariant> modelParamValue(EmulatedDevice& device, int number) { return paramValue(device, number); }

int modelParamCount(EmulatedDevice& device) { return int(paramNumbers(device).size()); }

bool newTableLayout(EmulatedDevice& device)
{
    const std::optional<DriverVariant> v = paramValue(device, 28);
    return v && kelvane::variantIsTrue(*v);
}

void registerModelParamsArea(MethodTable& t)
{
    // The component knows its models' parameters itself: no command goes to the register, but
    // the model is known only once the register has been reached.
    t.add(Method::ReadModelParamValue, readModelParamValue, 0, {true, false});
    t.add(Method::ReadModelParamDescription, readModelParamDescription, 0, {true, false});
    t.add(Method::ReadModelParam, readModelParam, 0, {true, false});
}

} // namespace emu
