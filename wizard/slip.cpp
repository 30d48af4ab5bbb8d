/*
 * Builds the registration report as lines of text on a TSlip. AddStr either centres a line or cuts
 * text into Width-character lines. AddPair either pushes label and value apart to Width or hands
 * them to AddPair2's label column. BuildRegistrationReport appends the record's fields in a fixed
 * order through these, turning each bit set into one line per set bit.
 */
#include "wizard/slip.h"

#include "common/format_settings.h"

#include <algorithm>

namespace wizard {

void TSlip::AddStr(const QString& str, bool centered)
{
    if (centered) {
        // Width 40 and a 20-character text give 10 blanks; a text longer than Width gets none and
        // is not cut.
        const qsizetype pad = (Width - str.size()) / 2;
        Lines << (pad > 0 ? QString(pad, QLatin1Char(' ')) : QString()) + str;
        return;
    }
    // A width of 0 would never advance the loop, so widths below 1 cut at kDefaultWidth.
    const int width = Width < 1 ? kDefaultWidth : Width;
    for (qsizetype at = 0; at < str.size(); at += width)
        Lines << str.mid(at, width);
}

void TSlip::AddPair(const QString& label, const QString& value)
{
    if (!RightAligned) {
        AddPair2(label, value);
        return;
    }
    // Width 40, a 12-character label and a 20-character value give 8 blanks, exactly 40
    // characters. If label and value total 45, one blank makes 46, which AddStr cuts into 40 and
    // 6.
    const qsizetype blanks = std::max<qsizetype>(1, Width - label.size() - value.size());
    AddStr(label + QString(blanks, QLatin1Char(' ')) + value, false);
}

void TSlip::AddPair2(const QString& label, const QString& value)
{
    // leftJustified pads a short label but does not cut a longer one.
    Lines << label.leftJustified(Width2, QLatin1Char(' ')) + QStringLiteral(": ") + value;
}

void AddReasonCodesEx(TSlip& slip, uint32_t mask)
{
    slip.AddStr(QStringLiteral("Расширенные коды причин изменения сведений о ККТ:"), false);
    // Only the listed bits are checked, so bits 22-30 of the mask never print.
    for (const int bit : kReasonCodesExBits)
        if (mask & (1u << bit))
            slip.AddStr(QStringLiteral("  %1 [%2]").arg(bit).arg(ReasonCodeExText(bit)), false);
}

namespace {

void addBits(TSlip& slip, uint8_t mask, int count, QString (*name)(int))
{
    for (int bit = 0; bit < count; ++bit)
        if (mask & (1u << bit))
            slip.AddStr(name(bit), false);
}

} // namespace

void BuildRegistrationReport(TSlip& slip, const TRegParams& p, bool printed)
{
    if (printed) {
        slip.AddStr(QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ"), true);
        slip.AddPair(QStringLiteral("Дата, Время:"), DateTimeToStr(p.DateTime));
        // The cast prints a negative number unsigned: -1 becomes 4294967295.
        slip.AddPair(QStringLiteral("Номер ФД:"), QString::number(uint32_t(p.DocNumber)));
        slip.AddPair(QStringLiteral("ФПД:"), p.FiscalSign);
    }
    slip.AddPair(QStringLiteral("РНМ ККТ:"), p.RNM);
    slip.AddPair(QStringLiteral("ЗН ККТ:"), p.KKTSerial);
    slip.AddPair(QStringLiteral("ЗН ФН:"), p.FNSerial);
    slip.AddPair(QStringLiteral("Пользователь:"), p.User);
    slip.AddPair(QStringLiteral("ИНН пользователя:"), p.INN);
    slip.AddPair(QStringLiteral("Кассир:"), p.Cashier);
    if (!p.CashierINN.isEmpty())
        slip.AddPair(QStringLiteral("ИНН кассира:"), p.CashierINN);
    slip.AddPair(QStringLiteral("Адрес расчета:"), p.Address);
    slip.AddPair(QStringLiteral("Место расчета:"), p.PayPlace);
    slip.AddPair(QStringLiteral("E-mail отправит.:"), p.SenderEmail);
    slip.AddPair(QStringLiteral("Сайт налог. органа:"), p.TaxOfficeURL);
    slip.AddPair(QStringLiteral("Версия ФФД:"), FFDName(p.FFD));
    // The reason prints only for a re-registration, that is, neither a first registration nor a
    // new storage.
    if (!p.FirstTime && !p.NewFN)
        slip.AddPair(QStringLiteral("Причина перерегистр.:"), ReasonCodeName(p.ReasonCode));
    if (!p.FirstTime && p.FFD >= 3)
        AddReasonCodesEx(slip, p.ReasonCodesEx);
    slip.AddPair(QStringLiteral("Имя ОФД:"), p.OFDName);
    slip.AddPair(QStringLiteral("ИНН ОФД:"), p.OFDINN);
    if (!p.OFDUrl.isEmpty())
        slip.AddPair(QStringLiteral("Сайт ОФД:"), p.OFDUrl);
    slip.AddPair(QStringLiteral("Сервер ОФД:"), p.OFDServer);
    slip.AddPair(QStringLiteral("Порт ОФД:"), QString::number(p.OFDPort));
    if (p.FFD == 4) {
        slip.AddPair(QStringLiteral("Сервер КМ:"), p.ServerKM);
        slip.AddPair(QStringLiteral("Порт КМ:"), QString::number(p.PortKM));
    }
    slip.AddStr(QStringLiteral("Системы налогообложения"), false);
    addBits(slip, p.TaxSystem, 6, TaxSystemBitName);
    slip.AddStr(QStringLiteral("Режим работы"), false);
    // WorkMode is walked here rather than through addBits so that the automat number can follow
    // bit 2's line.
    for (int bit = 0; bit < 8; ++bit) {
        if (!(p.WorkMode & (1u << bit)))
            continue;
        slip.AddStr(WorkModeBitName(bit), false);
        if (bit == 2)
            slip.AddPair(QStringLiteral(" Номер автомата"), p.AutomatNumber);
    }
    addBits(slip, p.WorkModeEx, 8, WorkModeExBitName);
    slip.AddStr(QStringLiteral("Признак агента"), false);
    // Agent 0 prints the single "none" line instead of bit lines.
    if (p.Agent != 0)
        addBits(slip, p.Agent, 7, AgentBitName);
    else
        slip.AddStr(QStringLiteral(" Нет"), false);
}

} // namespace wizard
