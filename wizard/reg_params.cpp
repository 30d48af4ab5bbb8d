/*
 * Supports the registration parameters with single-bit setters for the byte-wide flag fields, a
 * reset of every parameter, and index-to-label lookups for tax systems, work modes, agent kinds,
 * reason codes and FFD versions. The bit labels start with a space and are bracketed, so labels
 * joined end to end read as a list.
 */
#include "wizard/reg_params.h"

#include "common/bin_utils.h"
#include "common/reason_codes.h"

#include <array>

namespace wizard {

namespace {

void setBit(uint8_t& value, int bit, bool on)
{
    // A bit outside 0 to 7 leaves the value unchanged.
    if (bit < 0 || bit > 7)
        return;
    if (on)
        value = uint8_t(value | (1u << bit));
    else
        value = uint8_t(value & ~(1u << bit));
}

QString pick(const char* const* texts, int count, int index)
{
    // An index out of range or a null entry gives an empty string; for example, reason code 0 has
    // no text.
    return index >= 0 && index < count && texts[index] ? QString::fromUtf8(texts[index]) : QString();
}

const char* const kTaxSystem[] = {" [ОСН]",  " [УСН доход]", " [УСН доход минус расход]",
                                  " [ЕНВД]", " [ЕСХН]",      " [ПСН]"};
const char* const kWorkMode[] = {" [Шифрование]",
                                 " [Автономный режим]",
                                 " [Автоматический режим]",
                                 " [Примен. в сф. услуг]",
                                 " [Режим БСО]",
                                 " [Примен. в Интернет]",
                                 " [ККТ в общественном питании]",
                                 " [Оптовая торговля с организациями и ИП]"};
const char* const kWorkModeEx[] = {
    " [Продажа подакцизного товара]",   " [Проведение азартных игр]",          " [Проведение лотереи]",
    " [Установка принтера в автомате]", " [Торговля маркированными товарами]", " [Ломбардная деятельность]",
    " [Страховая деятельность]",        " [ККТ с торговым автоматом]"};
const char* const kAgent[] = {" [Банк. плат. агент]", " [Банк. плат. субагент]", " [Плат. агент]", " [Плат. субагент]",
                              " [Поверенный]",        " [Комиссионер]",          " [Агент]"};
const char* const kReasonCode[] = {nullptr, "Замена ФН", "Замена ОФД", "Изменение реквизитов",
                                   "Изменение настроек ККТ"};
// Indexed by FFD code, so the FFD page's codes 2 and 4 name FFD 1.05 and FFD 1.2.
const char* const kFFD[] = {"ФФД 1.0 beta", "ФФД 1.0 new", "ФФД 1.05", "ФФД 1.1", "ФФД 1.2"};

} // namespace

bool TRegParams::TaxSystemBit(int bit) const { return BinUtils::TestBit(TaxSystem, bit); }
bool TRegParams::WorkModeBit(int bit) const { return BinUtils::TestBit(WorkMode, bit); }
void TRegParams::SetTaxSystemBit(int bit, bool value) { setBit(TaxSystem, bit, value); }
void TRegParams::SetWorkModeBit(int bit, bool value) { setBit(WorkMode, bit, value); }
void TRegParams::SetAgentBit(int bit, bool value) { setBit(Agent, bit, value); }

void ClearRegParams(TRegParams& p)
{
    p.INN.clear();
    p.RNM.clear();
    p.User.clear();
    p.Cashier.clear();
    p.Address.clear();
    p.AutomatNumber.clear();
    p.TaxOfficeURL.clear();
    p.SenderEmail.clear();
    p.PayPlace.clear();
    p.OFDName.clear();
    p.OFDUrl.clear();
    p.OFDINN.clear();
    p.OFDServer.clear();
    p.CashierINN.clear();
    // 255 sets every bit of these byte fields. For FFD it also lies outside kFFD, so FFDName gives
    // an empty string after a reset.
    p.TaxSystem = 255;
    p.Agent = 255;
    p.WorkMode = 255;
    p.WorkModeEx = 255;
    p.ReasonCode = 255;
    p.FFD = 255;
    p.OFDPort = 0;
}

QString TaxSystemBitName(int bit) { return pick(kTaxSystem, int(std::size(kTaxSystem)), bit); }
QString WorkModeBitName(int bit) { return pick(kWorkMode, int(std::size(kWorkMode)), bit); }
QString WorkModeExBitName(int bit) { return pick(kWorkModeEx, int(std::size(kWorkModeEx)), bit); }
QString AgentBitName(int bit) { return pick(kAgent, int(std::size(kAgent)), bit); }
QString ReasonCodeName(int code) { return pick(kReasonCode, int(std::size(kReasonCode)), code); }
QString FFDName(int code) { return pick(kFFD, int(std::size(kFFD)), code); }

QString ReasonCodeExText(int bit)
{
    const char* text = ReasonCodeExMessage(bit);
    // A null message from ReasonCodeExMessage becomes an empty string.
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace wizard
