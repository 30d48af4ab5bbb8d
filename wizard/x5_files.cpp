/*
 * Reads a registration parameter text into TRegParams and writes three line-based reports, plus
 * helpers for report file names and the FN model text. ParamFile splits the text into lines and
 * keeps an upper-cased copy of each, so ReadRegParamsText can look up every attribute by name
 * regardless of case. The X5*Lines functions turn records into line lists. Each Write* function
 * passes its list to memofile::saveTextFile with kX5FileFormat, and X5ReportFileName uses
 * FileNamePart to clean the device- and user-supplied parts of the name.
 */
#include "wizard/x5_files.h"

#include "common/errors.h"
#include "common/file_utils.h"
#include "common/memo_text_file.h"

#include <QRegularExpression>

namespace wizard {

namespace {

// The parameter file as lines, each also upper-cased for the name comparison.
class ParamFile {
public:
    explicit ParamFile(const QString& text)
    {
        // The pattern is static, so it is built only once. CR LF comes first in the alternation so
        // the pair counts as one break; otherwise an empty line would appear between the CR and
        // the LF.
        static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
        lines_ = text.split(breaks);
        // upper_ stays index-parallel to lines_, so a match found at upper_[i] reads its value
        // from lines_[i].
        upper_.reserve(lines_.size());
        for (const QString& line : lines_)
            upper_ << line.toUpper();
    }

    // The value of the first line that starts with the name and ":" (both upper-cased): all
    // after the first ":", one leading blank removed.
    QString value(const char* name) const
    {
        // Only the key is upper-cased. For example, "Порт" becomes "ПОРТ:", which matches the line
        // "порт: 7777". Because the key ends with the colon, a longer name such as "Портал:" does
        // not match, and a line that starts with blanks never matches.
        const QString key = QString::fromUtf8(name).toUpper() + QLatin1Char(':');
        for (qsizetype i = 0; i < lines_.size(); ++i) {
            if (!upper_[i].startsWith(key))
                continue;
            // The value is cut from the original line, so its case is kept. The first colon is the
            // key's own, because none of the names used here contains one. For example, "ИНН ОФД:
            // 7704" gives "7704", and "Порт:  80" gives " 80", since only one blank is dropped.
            QString v = lines_[i].mid(lines_[i].indexOf(QLatin1Char(':')) + 1);
            if (v.startsWith(QLatin1Char(' ')))
                v.remove(0, 1);
            return v;
        }
        // A missing attribute always throws. When a name appears more than once, the first line
        // wins.
        throw UserError(QStringLiteral("Не найден атрибут файла: ") + QString::fromUtf8(name));
    }

    int32_t integer(const char* name) const
    {
        // The value is trimmed and parsed in base 10. " 5 " gives 5; an empty value, "5a" or a
        // number outside int32 sets ok to false and throws.
        const QString v = value(name).trimmed();
        bool ok = false;
        const int32_t n = v.toInt(&ok, 10);
        if (!ok)
            throw UserError(
                QStringLiteral("Некорректное значение атрибута файла\"%1\": %2").arg(QString::fromUtf8(name), v));
        return n;
    }

    // Only the exact text "1" after trimming counts as on, so "0", "2" and "yes" are all off. A
    // missing attribute still throws through value().
    bool flag(const char* name) const { return value(name).trimmed() == QLatin1String("1"); }

private:
    QStringList lines_;
    QStringList upper_;
};

// Callers pass bits 0 to 5, which keeps the shift inside the byte.
void setBit(uint8_t& mask, int bit, bool on)
{
    if (on)
        mask = uint8_t(mask | (1u << bit));
    else
        mask = uint8_t(mask & ~(1u << bit));
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
QString bitFlag(uint8_t mask, int bit) { return flag(mask & (1u << bit)); }
QString dateTimeText(const QDateTime& dt) { return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); }
// The value is reinterpreted as unsigned, so -1 is printed as 4294967295.
QString unsignedText(int32_t n) { return QString::number(uint32_t(n)); }

} // namespace

void ReadRegParamsText(TRegParams& p, const QString& text)
{
    const ParamFile f(text);
    p.User = f.value("наименование пользователя");
    p.Address = f.value("Адрес");
    p.INN = f.value("ИНН пользователя");
    p.RNM = f.value("рег. номер ККТ");
    // The file gives the tax system as an index from 0 to 5, and the record stores it as a one-bit
    // mask: 3 becomes 1 << 3 = 8. The range check keeps the shift inside uint8_t.
    const int32_t tax = f.integer("системы налогообложения");
    if (tax < 0 || tax > 5)
        throw UserError(QStringLiteral("Некорректная система налогообложения: %1").arg(tax));
    p.TaxSystem = uint8_t(1u << tax);
    // The mask is zeroed before its bits are set, so bits left over from the record's earlier
    // contents cannot survive.
    p.Agent = 0;
    setBit(p.Agent, 0, f.flag("Признак банковского агента"));
    setBit(p.Agent, 1, f.flag("Признак банковского субагента"));
    setBit(p.Agent, 2, f.flag("признак платежного агента"));
    setBit(p.Agent, 3, f.flag("Признак платежного субагента"));
    // The bits are set in the file's attribute order, not in bit order. Bits 6 and 7 stay zero.
    p.WorkMode = 0;
    setBit(p.WorkMode, 1, f.flag("автономный режим"));
    setBit(p.WorkMode, 4, f.flag("признак АС БСО"));
    setBit(p.WorkMode, 0, f.flag("признак шифрования"));
    setBit(p.WorkMode, 2, f.flag("автоматический режим"));
    setBit(p.WorkMode, 3, f.flag("признак услуги"));
    setBit(p.WorkMode, 5, f.flag("признак расчетов в интернете"));
    p.LotterySign = f.flag("признак лотереи");
    p.DeliveryTradeSign = f.flag("признак развозной торговли");
    p.ExciseSign = f.flag("признак продажи подакцизных товаров");
    p.GameSign = f.flag("признак проведения игр");
    p.PayTerminalSign = f.flag("признак платежный терминал");
    p.PrinterInAutomat = f.flag("признак установки принтера в автомате");
    p.PayPlace = f.value("место расчетов");
    p.OFDName = f.value("наименование ОФД");
    p.OFDINN = f.value("ИНН ОФД");
    p.OFDServer = f.value("Сервер ОФД");
    p.OFDPort = f.integer("Порт");
    // The extended work modes that the file's signs stand for; the others are off.
    p.WorkModeEx = 0;
    setBit(p.WorkModeEx, 0, p.ExciseSign);
    setBit(p.WorkModeEx, 1, p.GameSign);
    setBit(p.WorkModeEx, 2, p.LotterySign);
    setBit(p.WorkModeEx, 3, p.PrinterInAutomat);
}

void ReadRegParams(TRegParams& p, const QString& fileName)
{
    // The file is read up to the size limit and decoded before it is parsed as text.
    ReadRegParamsText(p, memofile::decodeWholeText(ReadFileData(fileName, kMaxRegParamsFileSize)));
}

QStringList X5KKTParamsLines(const TX5KKTParamsRec& r)
{
    return {QStringLiteral("Параметры ФР"),
            QString(36, QLatin1Char('=')),
            QStringLiteral("Код завода: ") + r.FactoryCode,
            QStringLiteral("зав. номер ККТ: ") + r.KKTSerial,
            QStringLiteral("Модель ККТ: ") + r.KKTModel,
            QStringLiteral("зав. номер ФН: ") + r.FNSerial,
            QStringLiteral("Модель ФН: ") + r.FNModel,
            QStringLiteral("Версия модели: ") + r.KKTModelNumber,
            QStringLiteral("Номер автомата: ") + r.AutomatNumber,
            QStringLiteral("Производитель: ZORVAN")};
}

QStringList X5RegReportLines(const TRegParams& p)
{
    QString tax;
    // This reverses the mask built on reading by taking the lowest set bit: a mask of 8 gives "3".
    // A zero mask leaves the tax line with an empty value.
    for (int bit = 0; bit <= 5; ++bit) {
        if (p.TaxSystem & (1u << bit)) {
            tax = QString::number(bit);
            break;
        }
    }
    QStringList l;
    l << QStringLiteral("Отчёт о регистрации") << QString(36, QLatin1Char('='))
      << QStringLiteral("наименование пользователя: ") + p.User << QStringLiteral("адрес: ") + p.Address
      << QStringLiteral("ИНН пользователя: ") + p.INN << QStringLiteral("рег. номер ККТ: ") + p.RNM
      << QStringLiteral("зав. номер ККТ: ") + p.KKTSerial << QStringLiteral("системы налогообложения: ") + tax
      << QStringLiteral("признак лотереи: ") + flag(p.LotterySign)
      << QStringLiteral("признак проведения игр: ") + flag(p.GameSign)
      << QStringLiteral("признак банковского агента: ") + bitFlag(p.Agent, 0)
      << QStringLiteral("признак банковского субагента: ") + bitFlag(p.Agent, 1)
      << QStringLiteral("признак платежного агента: ") + bitFlag(p.Agent, 2)
      << QStringLiteral("признак платежного субагента: ") + bitFlag(p.Agent, 3)
      << QStringLiteral("признак развозной торговли: ") + flag(p.DeliveryTradeSign)
      << QStringLiteral("признак платежный терминал: ") + flag(p.PayTerminalSign)
      << QStringLiteral("признак продажи подакцизных товаров: ") + flag(p.ExciseSign)
      << QStringLiteral("Тип документа: ") + QString::number(p.DocType)
      << QStringLiteral("автономный режим: ") + bitFlag(p.WorkMode, 1)
      << QStringLiteral("признак услуги: ") + bitFlag(p.WorkMode, 3)
      << QStringLiteral("признак шифрования: ") + bitFlag(p.WorkMode, 0)
      << QStringLiteral("признак расчетов в интернете: ") + bitFlag(p.WorkMode, 5)
      << QStringLiteral("автоматический режим: ") + bitFlag(p.WorkMode, 2)
      << QStringLiteral("номер автомата: ") + p.AutomatNumber << QStringLiteral("ИНН ОФД: ") + p.OFDINN;
    // The re-registration reason line is written only for a new FN or for a registration that is
    // not the first.
    if (p.NewFN || !p.FirstTime)
        l << QStringLiteral("Код причины перерегистрации: ") + QString::number(p.ReasonCode);
    l << QStringLiteral("признак установки принтера в автомате: ") + flag(p.PrinterInAutomat)
      << QStringLiteral("признак АС БСО: ") + bitFlag(p.WorkMode, 4) << QStringLiteral("место расчетов: ") + p.PayPlace
      << QStringLiteral("адрес сайта ФНС: ") + p.TaxOfficeURL
      << QStringLiteral("адрес электронной почты отправителя чека: ") + p.SenderEmail
      << QStringLiteral("наименование ОФД: ") + p.OFDName << QStringLiteral("версия ККТ: ") + p.VersionKKT
      << QStringLiteral("версия ФФД ККТ: ") + QString::number(p.FFD)
      << QStringLiteral("версия ФФД: ") + QString::number(p.FFD) << QStringLiteral("зав. номер ФН: ") + p.FNSerial
      << QStringLiteral("дата, время: ") + dateTimeText(p.DateTime)
      << QStringLiteral("порядковый номер ФД: ") + unsignedText(p.DocNumber)
      << QStringLiteral("ФП документа: ") + p.FiscalSign << QStringLiteral("кассир: ") + p.Cashier;
    return l;
}

QStringList X5CloseReportLines(const TX5CloseFNRec& r)
{
    // The document type is fixed at 3 here, and this underline is 37 characters long, while the
    // other two reports use 36.
    return {QStringLiteral("Отчёт о закрытии архива"),
            QString(37, QLatin1Char('=')),
            QStringLiteral("Тип документа: 3"),
            QStringLiteral("наименование пользователя: ") + r.UserName,
            QStringLiteral("адрес: ") + r.Address,
            QStringLiteral("место расчетов: ") + r.PayPlace,
            QStringLiteral("ИНН пользователя: ") + r.INN,
            QStringLiteral("рег. номер ККТ: ") + r.RNM,
            QStringLiteral("зав. номер ККТ: ") + r.KKTSerial,
            QStringLiteral("версия ФФД: ") + QString::number(r.FFD),
            QStringLiteral("номер смены: ") + QString::number(r.SessionNumber),
            QStringLiteral("кассир: ") + r.Cashier,
            QStringLiteral("ИНН кассира: ") + r.CashierINN,
            QStringLiteral("зав. номер ФН: ") + r.FNSerial,
            QStringLiteral("дата, время: ") + dateTimeText(r.DateTime),
            QStringLiteral("порядковый номер ФД: ") + unsignedText(r.DocNumber),
            QStringLiteral("ФП документа: ") + r.FiscalSign};
}

void WriteX5KKTParams(const TX5KKTParamsRec& r, const QString& fileName)
{
    // Each writer builds its lines with the matching X5*Lines function, so the saved file and the
    // line list always agree.
    memofile::saveTextFile(fileName, X5KKTParamsLines(r), kX5FileFormat);
}

void WriteX5RegReport(const TRegParams& p, const QString& fileName)
{
    memofile::saveTextFile(fileName, X5RegReportLines(p), kX5FileFormat);
}

void WriteX5CloseReport(const TX5CloseFNRec& r, const QString& fileName)
{
    memofile::saveTextFile(fileName, X5CloseReportLines(r), kX5FileFormat);
}

QString FileNamePart(const QString& text)
{
    QString out = text;
    // Control characters below 0x20 and the nine characters in the set are each replaced by "_":
    // "A/B:1" becomes "A_B_1". The length never changes, and empty text stays empty.
    for (QChar& c : out)
        if (c.unicode() < 0x20 || QStringView(u"\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    return out;
}

QString X5ReportFileName(int kind, const QString& serial, const QDateTime& dateTime, const QString& factoryCode)
{
    // The kind is padded to at least two digits, so 3 becomes "03" while 123 stays "123". The
    // two-argument arg fills %3 and %4 together. An invalid QDateTime yields an empty date part,
    // so the name then starts with "_".
    return QStringLiteral("%1_%2_%3_%4.txt")
        .arg(dateTime.toString(QStringLiteral("yyyyMMdd")))
        .arg(kind, 2, 10, QLatin1Char('0'))
        .arg(FileNamePart(factoryCode), FileNamePart(serial));
}

QString FNModelText(int index)
{
    static const char* const models[] = {"1", "1.05", "1.1"};
    // The index must address one of the three models; for example, 1 appends "1.05" to the fixed
    // description.
    if (index < 0 || index > 2)
        return {};
    return QStringLiteral("ФН Шифровальное (криптографическое) средство защиты фискальных данных "
                          "фискальный накопитель ФН-") +
           QString::fromLatin1(models[index]);
}

} // namespace wizard
