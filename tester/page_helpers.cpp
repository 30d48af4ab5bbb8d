#include "tester/page_helpers.h"

#include "common/code_pages.h"
#include "common/errors.h"
#include "common/format_settings.h"
#include "common/lang_utils.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/long_run.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

QString R(const char* text) { return GetRes(text); }

QString hex(int32_t value, int digits)
{
    return QString::number(uint32_t(value), 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QString unsignedText(int32_t value) { return QString::number(uint32_t(value)); }

QFont listingFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    return font;
}

void memoAdd(QPlainTextEdit* memo, const QString& line)
{
    QTextDocument* doc = memo->document();
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    // After a line break the new line goes into the empty last line; a last line without a
    // break (typed by the user) gets one first.
    if (doc->lastBlock().text().isEmpty())
        cursor.insertText(line + QLatin1Char('\n'));
    else
        cursor.insertText(QLatin1Char('\n') + line + QLatin1Char('\n'));
}

QStringList memoLines(const QPlainTextEdit* memo)
{
    QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

void memoClear(QPlainTextEdit* memo) { memo->clear(); }

void memoToTop(QPlainTextEdit* memo)
{
    QTextCursor cursor = memo->textCursor();
    cursor.movePosition(QTextCursor::Start);
    memo->setTextCursor(cursor);
}

QString yesNoText(bool value) { return BoolToYesNo(value); }

QString paddedLine(const QString& name, const QString& value, int width)
{
    return name.leftJustified(width, QLatin1Char(' ')) + QStringLiteral(": ") + value;
}

void MemoListing::AddMemoLine(const QString& text) const { memoAdd(memo_, QLatin1Char(' ') + text); }

void MemoListing::AddLineWidth(const QString& name, const QString& value, int width) const
{
    AddMemoLine(paddedLine(name, value, width));
}

void MemoListing::AddLine(const QString& name, const QString& value) const
{
    AddLineWidth(name, value, lineWidth_);
}

void MemoListing::AddLine(const QString& name, qint64 value) const
{
    AddLine(name, QString::number(value));
}

void MemoListing::AddBool(const QString& name, bool value) const
{
    AddLineWidth(name, yesNoText(value), boolWidth_);
}

void MemoListing::AddSeparator() const { AddMemoLine(QString(separatorWidth_, QLatin1Char('-'))); }

void MemoListing::AddText(const QString& text) const { memoAdd(memo_, text); }

void memoSaveToFile(const QPlainTextEdit* memo, const QString& fileName)
{
    QByteArray data;
    for (const QString& line : memoLines(memo))
        data += cp1251::fromUnicode(line) + "\r\n";
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        throw UserError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
}

// ---- Listing pieces ----

bool CapFNOnce::operator()()
{
    if (!value_)
        value_ = Driver().CapFN();
    return *value_;
}

void AddDeviceFlags(const MemoListing& L, const QString& label, CapFNOnce& capFN)
{
    TDriver& d = Driver();
    const int32_t flags = d.ECRFlags();
    L.AddSeparator();
    L.AddLine(label, hex(flags, 4) + QStringLiteral("h, ") + QString::number(flags));
    L.AddSeparator();
    L.AddBool(R("Увеличенная точность количества"), d.QuantityPointPosition());
    L.AddBool(R("Бумага на выходе из накопителя"), d.PresenterOut());
    L.AddBool(R("Бумага на входе в накопитель"), d.PresenterIn());
    if (capFN.withoutFN())
        L.AddBool(R("ЭКЛЗ почти заполнена"), d.IsEKLZOverflow());
    L.AddBool(R("Денежный ящик открыт"), d.IsDrawerOpen());
    L.AddBool(R("Крышка корпуса поднята"), d.LidPositionSensor());
    L.AddBool(R("Рычаг термоголовки чека опущен"), d.ReceiptRibbonLever());
    L.AddBool(R("Рычаг термоголовки журнала опущен"), d.JournalRibbonLever());
    L.AddBool(R("Оптический датчик чека"), d.ReceiptRibbonOpticalSensor());
    L.AddBool(R("Оптический датчик журнала"), d.JournalRibbonOpticalSensor());
    if (capFN.withoutFN())
        L.AddBool(R("ЭКЛЗ есть"), d.EKLZIsPresent());
    L.AddBool(R("2 знака после запятой в цене"), d.PointPosition());
    L.AddBool(R("Нижний датчик ПД"), d.SlipDocumentIsPresent());
    L.AddBool(R("Верхний датчик ПД"), d.SlipDocumentIsMoving());
    L.AddBool(R("Рулон чековой ленты"), d.ReceiptRibbonIsPresent());
    L.AddBool(R("Рулон контрольной ленты"), d.JournalRibbonIsPresent());
}

void AddRegisterCaption(QPlainTextEdit* memo, const QString& heading)
{
    memoAdd(memo, QString());
    memoAdd(memo, heading);
    memoAdd(memo, QStringLiteral(" ") + QString(54, QLatin1Char('-')));
}

void AbortWithError(int32_t code, const QString& description)
{
    throw ListingAbort(FormatRes(R("<Прервано в результате ошибки: %d %s>"), {QString::number(code), description}));
}

void AbortWithDriverError()
{
    TDriver& d = Driver();
    const int32_t code = d.ResultCode();
    AbortWithError(code, d.ResultCodeDescription());
}

QString RegisterLine(int number, const QString& name, int nameWidth, const QString& value)
{
    return QStringLiteral(" ") + QString::number(number).rightJustified(3, QLatin1Char(' ')) + QLatin1Char('.') +
           name.leftJustified(nameWidth, QLatin1Char(' ')) + QStringLiteral(" : ") + value;
}

void AddCashRegisters(const LongRun& run, QPlainTextEdit* memo, int first, int last, int nameWidth, bool extended,
                      const std::function<QString(int number, kelvane::Currency value)>& valueText)
{
    TDriver& d = Driver();
    for (int n = first; n <= last; ++n) {
        run.checkStop();
        d.setRegisterNumber(n);
        if ((extended ? d.GetCashRegEx() : d.GetCashReg()) != 0)
            AbortWithDriverError();
        const QString name = extended ? d.NameCashRegEx() : d.NameCashReg();
        const kelvane::Currency value = d.ContentsOfCashRegister();
        memoAdd(memo, RegisterLine(n, name, nameWidth, valueText ? valueText(n, value) : d.AmountToStr(value)));
        run.processEvents();
    }
}

QString amountText(kelvane::Currency amount)
{
    const bool neg = amount.raw < 0;
    const uint64_t mag = neg ? uint64_t(0) - uint64_t(amount.raw) : uint64_t(amount.raw);
    const uint64_t cents = mag / 100 + (mag % 100 >= 50 ? 1 : 0);
    return (neg && cents != 0 ? QStringLiteral("-") : QString()) + QString::number(cents / 100) +
           formatSettings().decimalSeparator + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

kelvane::OleDateTime driverDateTime(kelvane::OleDateTime date, kelvane::OleDateTime time)
{
    return kelvane::OleDateTime{date.days + time.days};
}

QString dateTimeText(kelvane::OleDateTime value) { return DateTimeToStr(value.toQDateTime()); }

void memoSaveAs(QWidget* parent, const QPlainTextEdit* memo, const dialogs::FileRequest& request)
{
    const QString fileName = dialogs::current().saveFileName(parent, request);
    if (!fileName.isEmpty())
        memoSaveToFile(memo, fileName);
}

void memoSaveAsText(QWidget* parent, const QPlainTextEdit* memo)
{
    dialogs::FileRequest request;
    request.filter = QStringLiteral("*.txt (*.txt);;*.* (*)");
    request.defaultSuffix = QStringLiteral("txt");
    memoSaveAs(parent, memo, request);
}
