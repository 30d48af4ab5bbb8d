/*
 * Turns numbers, amounts and dates into listing text, reads and fills code-carrying combo boxes,
 * and converts edit text to numbers so that a refusal can name the edit's field. Memo lines are
 * appended through memoAdd and read back block by block, and MemoTextFile loads and saves them in
 * the form of the file last opened. MemoListing writes each listing line either straight into its
 * memo or, inside Hold, into a held list that Show writes out later. The listing pieces read the
 * driver returned by Driver() and end a listing by throwing ListingAbort, whose text becomes the
 * listing's last line.
 */
#include "tester/page_helpers.h"

#include "common/errors.h"
#include "common/format_settings.h"
#include "common/lang_utils.h"
#include "common/memo_text_file.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/long_run.h"
#include "tester/page_combo_box.h"
#include "tester/page_form.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

QString R(const char* text) { return GetRes(text); }

QString hex(int32_t value, int digits)
{
    // The cast makes negatives wrap, so -1 gives FFFFFFFF. rightJustified pads but never cuts, so
    // 26 with 4 digits gives "001A" and 0x12345 with 4 digits stays "12345".
    return QString::number(uint32_t(value), 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QString unsignedText(int32_t value) { return QString::number(uint32_t(value)); }

QString fixedText(double value, int decimals)
{
    // number() with 'f' always writes '.', which is then swapped: 1.5 with 2 decimals gives
    // "1.50", then "1,50" where the separator is a comma.
    return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), formatSettings().decimalSeparator);
}

QString amountText(kelvane::Currency amount)
{
    const bool neg = amount.raw < 0;
    // Unsigned magnitude, so that the most negative amount stays exact.
    const uint64_t mag = neg ? uint64_t(0) - uint64_t(amount.raw) : uint64_t(amount.raw);
    // raw counts ten-thousandths, so it is rounded half up to hundredths: 12345 gives 123, 12350
    // gives 124, which prints as "1" + separator + "24".
    const uint64_t cents = mag / 100 + (mag % 100 >= 50 ? 1 : 0);
    // The sign is dropped when the rounded value is zero, so raw -40 prints "0.00" rather than
    // "-0.00"; cents % 100 is padded to two digits, so 105 prints "1" + separator + "05".
    return (neg && cents != 0 ? QStringLiteral("-") : QString()) + QString::number(cents / 100) +
           formatSettings().decimalSeparator + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QFont listingFont()
{
    // Made once and shared by every listing, so that the family is looked up once. Never
    // destroyed: a font must not outlive the application's font database at exit.
    static const QFont* const font = [] {
        auto* f = new QFont(QStringLiteral("Courier New"));
        // Lets font matching fall back to some fixed-pitch face when the family is not installed.
        f->setStyleHint(QFont::Monospace);
        return f;
    }();
    return *font;
}

void FillCodeList(QComboBox* box, const CodeList& items)
{
    box->clear();
    for (const CodeItem& item : items)
        box->addItem(item.text, item.code);
    // An empty list gets index -1, which ItemCode reads as code 0.
    box->setCurrentIndex(items.empty() ? -1 : 0);
}

// An index of -1 gives 0 without reading data; an item whose data is not a number also gives 0
// through toInt().
int ItemCode(const QComboBox* box) { return box->currentIndex() < 0 ? 0 : box->currentData().toInt(); }

bool SelectCode(QComboBox* box, int code)
{
    // findData matches the item data exactly and takes the first item when several carry the same
    // code.
    const int index = box->findData(code);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}

// A page's own box keeps these for when its list first opens (tester/page_combo_box.h); any
// other box takes them now.
void SetComboDropDownWidth(QComboBox* box)
{
    if (auto* own = dynamic_cast<PageComboBox*>(box))
        own->setDropDownFitToItems();
    else
        box->view()->setMinimumWidth(ComboItemsWidth(box));
}

void SetComboDropDownMinimumWidth(QComboBox* box, int width)
{
    if (auto* own = dynamic_cast<PageComboBox*>(box))
        own->setDropDownMinimumWidth(width);
    else
        box->view()->setMinimumWidth(width);
}

void SetComboNarrow(QComboBox* box, int chars)
{
    if (auto* own = dynamic_cast<PageComboBox*>(box)) {
        own->setNarrow(chars);
        return;
    }
    // With this policy the size hint comes from the character count plus an icon, not from the
    // longest item.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(chars);
}

void FitScrollWidth(QScrollArea* area)
{
    const int contents = area->widget() ? area->widget()->minimumSizeHint().width() : 0;
    // The width is the contents' hint plus one scroll bar and the frame on both sides: contents
    // 300, bar 17 and frame 1 give 320. With no widget, only the bar and the frame count.
    area->setMinimumWidth(contents + area->verticalScrollBar()->sizeHint().width() + 2 * area->frameWidth());
}

void setSumm(TDriver& d, int number, kelvane::Currency amount)
{
    // A switch rather than a table of member pointers: GCC's sanitizer builds warn that a copied
    // member pointer "may be used uninitialized".
    switch (number) {
    case 1: d.setSumm1(amount); break;
    case 2: d.setSumm2(amount); break;
    case 3: d.setSumm3(amount); break;
    case 4: d.setSumm4(amount); break;
    case 5: d.setSumm5(amount); break;
    case 6: d.setSumm6(amount); break;
    case 7: d.setSumm7(amount); break;
    case 8: d.setSumm8(amount); break;
    case 9: d.setSumm9(amount); break;
    case 10: d.setSumm10(amount); break;
    case 11: d.setSumm11(amount); break;
    case 12: d.setSumm12(amount); break;
    case 13: d.setSumm13(amount); break;
    case 14: d.setSumm14(amount); break;
    case 15: d.setSumm15(amount); break;
    case 16: d.setSumm16(amount); break;
    // Any number outside 1 to 16 changes nothing and raises nothing.
    default: break;
    }
}

kelvane::Currency summ(TDriver& d, int number)
{
    switch (number) {
    case 1: return d.Summ1();
    case 2: return d.Summ2();
    case 3: return d.Summ3();
    case 4: return d.Summ4();
    case 5: return d.Summ5();
    case 6: return d.Summ6();
    case 7: return d.Summ7();
    case 8: return d.Summ8();
    case 9: return d.Summ9();
    case 10: return d.Summ10();
    case 11: return d.Summ11();
    case 12: return d.Summ12();
    case 13: return d.Summ13();
    case 14: return d.Summ14();
    case 15: return d.Summ15();
    case 16: return d.Summ16();
    // Any other number gives a default-constructed amount.
    default: return {};
    }
}

QString FieldName(const QWidget* field)
{
    // Only labels that are direct children of the field's parent are searched, and the first whose
    // buddy is this field wins. The field must have a parent, because parentWidget() is used
    // without a check.
    for (const QLabel* label : field->parentWidget()->findChildren<const QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->buddy() != field)
            continue;
        // "Сумма:" gives "Сумма". The colon is cut only when it is the last character after
        // trimming.
        QString name = label->text().trimmed();
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        return name;
    }
    return {};
}

// The field name goes with the text, so that a refusal can name the edit.
int32_t StrToInt(const QLineEdit* edit) { return untUtil::StrToInt(edit->text(), FieldName(edit)); }
int64_t StrToInt64(const QLineEdit* edit) { return untUtil::StrToInt64(edit->text(), FieldName(edit)); }
double StrToFloat(const QLineEdit* edit) { return untUtil::StrToFloat(edit->text(), FieldName(edit)); }
kelvane::Currency StrToCurr(const QLineEdit* edit) { return untUtil::StrToCurr(edit->text(), FieldName(edit)); }

void memoAdd(QPlainTextEdit* memo, const QString& line)
{
    QTextDocument* doc = memo->document();
    // A cursor of its own, so the memo's caret and selection stay where they are.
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
    // From the blocks, not toPlainText(), which turns no-break spaces into blanks. A line
    // separator inside a block (Shift+Enter) breaks the line as it does in the plain text.
    QStringList lines;
    const QTextDocument* doc = memo->document();
    // For example, "a\nb\n" gives the blocks "a", "b" and "", and the empty one is dropped below,
    // leaving ["a", "b"].
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        lines += block.text().split(QChar::LineSeparator);
    // The empty block after the last line break is no line (nor is an empty memo).
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString memoText(const QPlainTextEdit* memo) { return documentText(memo->document()); }

QString documentText(const QTextDocument* document)
{
    // The raw text separates blocks by U+2029 and keeps U+2028 inside a block; toPlainText()
    // makes both a line feed, and turns no-break spaces into blanks, which this keeps.
    QString text = document->toRawText();
    // Both separators become LF in place, so the text keeps its length and differs from the raw
    // text only in these characters.
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    return text;
}

void memoClear(QPlainTextEdit* memo) { memo->clear(); }

dialogs::FileRequest textFileRequest()
{
    return {QString(), QString(), QStringLiteral("Текстовые файлы (*.txt);;") + dialogs::kAllFilesFilter, QString()};
}

void MemoTextFile::open(QWidget* parent)
{
    // A cancelled dialog returns an empty name, which leaves the memo and the saved format
    // unchanged.
    const QString name = dialogs::current().openFileName(parent, textFileRequest());
    if (name.isEmpty())
        return;
    const memofile::TextFileContent content = memofile::loadTextFile(name);
    // Each line with its break, so that an empty last line of the file stays a line.
    QString text;
    // For example, the lines ["a", ""] become "a\n\n", and memoLines reads them back as ["a", ""],
    // so the empty last line survives.
    for (const QString& line : content.lines)
        text += line + QLatin1Char('\n');
    memo_->setPlainText(text);
    // The format is stored only after the text is set. A load that raises leaves both the memo and
    // the format of the previous file.
    format_ = content.format;
}

void MemoTextFile::save(QWidget* parent)
{
    const QString name = dialogs::current().saveFileName(parent, textFileRequest());
    if (name.isEmpty())
        return;
    // The form stays the one of the file last loaded: a text its encoding could not hold went out
    // in UTF-8 this once, and a later text it holds is written in it again.
    memofile::saveTextFile(name, memoLines(memo_), format_);
}

void memoToTop(QPlainTextEdit* memo)
{
    QTextCursor cursor = memo->textCursor();
    // The copy is moved with the anchor, so any selection is cleared; it takes effect only once it
    // is set back on the memo.
    cursor.movePosition(QTextCursor::Start);
    memo->setTextCursor(cursor);
}

MemoUpdatesSuspended::MemoUpdatesSuspended(QPlainTextEdit* memo) : memo_(memo) { memo_->setUpdatesEnabled(false); }

MemoUpdatesSuspended::~MemoUpdatesSuspended()
{
    // Updates come back on before the caret moves, so the view is repainted at the top of the
    // listing.
    memo_->setUpdatesEnabled(true);
    memoToTop(memo_);
}

QString yesNoText(bool value) { return BoolToYesNo(value); }

QString paddedLine(const QString& name, const QString& value, int width)
{
    // leftJustified never cuts, so "Режим" at width 8 gives "Режим   : 1" and a longer name just
    // pushes the colon right.
    return name.leftJustified(width, QLatin1Char(' ')) + QStringLiteral(": ") + value;
}

void MemoListing::Hold(QStringList& lines, const std::function<void(const MemoListing&)>& list) const
{
    // The copy shares the memo and the widths; only held_ differs, so this listing keeps writing
    // to the memo.
    MemoListing held = *this;
    held.held_ = &lines;
    try {
        list(held);
    } catch (...) {
        // Shows everything in lines, including anything the caller put there before, and then
        // rethrows the same exception.
        Show(lines);
        throw;
    }
}

void MemoListing::Show(const QStringList& lines) const
{
    for (const QString& line : lines)
        add(line);
}

void MemoListing::add(const QString& line) const
{
    // held_ is set only in the copies that Hold makes.
    if (held_)
        held_->append(line);
    else
        memoAdd(memo_, line);
}

void MemoListing::AddMemoLine(const QString& text) const { add(QLatin1Char(' ') + text); }

void MemoListing::AddLineWidth(const QString& name, const QString& value, int width) const
{
    AddMemoLine(paddedLine(name, value, width));
}

void MemoListing::AddLine(const QString& name, const QString& value) const { AddLineWidth(name, value, lineWidth_); }

void MemoListing::AddLine(const QString& name, qint64 value) const { AddLine(name, QString::number(value)); }

void MemoListing::AddBool(const QString& name, bool value) const { AddLineWidth(name, yesNoText(value), boolWidth_); }

// A blank followed by separatorWidth_ dashes: the default 40 makes a 41-character line.
void MemoListing::AddSeparator() const { AddMemoLine(QString(separatorWidth_, QLatin1Char('-'))); }

void MemoListing::AddText(const QString& text) const { add(text); }

void memoSaveToFile(const QPlainTextEdit* memo, const QString& fileName)
{
    // The form is always kNewTextFile here, whatever file the memo was loaded from.
    memofile::saveTextFile(fileName, memoLines(memo), memofile::kNewTextFile);
}

// ---- Listing pieces ----

bool CapFNOnce::operator()()
{
    // The first call asks the driver and later calls reuse the answer until reset(). A CapFN that
    // raises leaves value_ empty, so the next call asks again.
    if (!value_)
        value_ = Driver().CapFN();
    return *value_;
}

void AddDeviceMetricsLines(const MemoListing& L, TDriver& d)
{
    // The captions carry their own leading blank, padding and colon, so these lines go through
    // AddText rather than AddLine.
    L.AddText(R(" Описание устройства : ") + d.UDescription());
    L.AddText(R(" Версия протокола    : ") + QString::number(d.UMajorProtocolVersion()));
    L.AddText(R(" Подверсия протокола : ") + QString::number(d.UMinorProtocolVersion()));
    L.AddText(R(" Тип устройства      : ") + QString::number(d.UMajorType()));
    L.AddText(R(" Подтип устройства   : ") + QString::number(d.UMinorType()));
    L.AddText(R(" Модель устройства   : ") + QString::number(d.UModel()));
}

void AddDeviceFlags(const MemoListing& L, const QString& label, CapFNOnce& capFN)
{
    TDriver& d = Driver();
    // The flag word is read once for the heading, and each flag line below reads its own driver
    // property.
    const int32_t flags = d.ECRFlags();
    L.AddSeparator();
    // For example, flags 0x0305 give "0305h, 773".
    L.AddLine(label, hex(flags, 4) + QStringLiteral("h, ") + QString::number(flags));
    L.AddSeparator();
    L.AddBool(R("Увеличенная точность количества"), d.QuantityPointPosition());
    L.AddBool(R("Бумага на выходе из накопителя"), d.PresenterOut());
    L.AddBool(R("Бумага на входе в накопитель"), d.PresenterIn());
    // Both EKLZ lines share one CapFN answer, because capFN asks the driver at most once.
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
    // The formatted message becomes what() of the thrown ListingAbort.
    throw ListingAbort(FormatRes(R("<Прервано в результате ошибки: %d %s>"), {QString::number(code), description}));
}

void AbortWithDriverError()
{
    TDriver& d = Driver();
    // The code is read before the description is asked for.
    const int32_t code = d.ResultCode();
    AbortWithError(code, d.ResultCodeDescription());
}

QString RegisterLine(int number, const QString& name, int nameWidth, const QString& value)
{
    // Number 5, name "Итог", width 6 and value "10.00" give "   5.Итог   : 10.00".
    return QStringLiteral(" ") + QString::number(number).rightJustified(3, QLatin1Char(' ')) + QLatin1Char('.') +
           name.leftJustified(nameWidth, QLatin1Char(' ')) + QStringLiteral(" : ") + value;
}

void AddCashRegisters(const LongRun& run, QPlainTextEdit* memo, int first, int last, int nameWidth, bool extended,
                      const std::function<QString(int number, kelvane::Currency value)>& valueText)
{
    TDriver& d = Driver();
    // The range is inclusive at both ends, so a first greater than last lists nothing.
    for (int n = first; n <= last; ++n) {
        run.checkStop();
        d.setRegisterNumber(n);
        // A nonzero result ends the listing; the lines already added stay in the memo.
        if ((extended ? d.GetCashRegEx() : d.GetCashReg()) != 0)
            AbortWithDriverError();
        // The name and contents are read only after a successful GetCashReg or GetCashRegEx for
        // register n.
        const QString name = extended ? d.NameCashRegEx() : d.NameCashReg();
        const kelvane::Currency value = d.ContentsOfCashRegister();
        // Without valueText, the driver's AmountToStr formats the value.
        memoAdd(memo, RegisterLine(n, name, nameWidth, valueText ? valueText(n, value) : d.AmountToStr(value)));
        // Window messages are let through after each line, so a stop request can reach checkStop
        // before the next read.
        run.processEvents();
    }
}

kelvane::OleDateTime driverDateTime(kelvane::OleDateTime date, kelvane::OleDateTime time)
{
    // The day counts are added, so a date of 45000.0 and a time of 0.5 give 45000.5, noon of that
    // day. This holds only when the date carries no fraction and the time no whole days.
    return kelvane::OleDateTime{date.days + time.days};
}

QString dateTimeText(kelvane::OleDateTime value) { return DateTimeToStr(value.toQDateTime()); }

void memoSaveAs(QWidget* parent, const QPlainTextEdit* memo, const dialogs::FileRequest& request)
{
    const QString fileName = dialogs::current().saveFileName(parent, request);
    // An empty name means the dialog was cancelled, and nothing is written.
    if (!fileName.isEmpty())
        memoSaveToFile(memo, fileName);
}

void memoSaveAsText(QWidget* parent, const QPlainTextEdit* memo)
{
    // Only the filter and the suffix are set; the other request fields keep their defaults.
    dialogs::FileRequest request;
    request.filter = QStringLiteral("*.txt (*.txt);;*.* (*)");
    request.defaultSuffix = QStringLiteral("txt");
    memoSaveAs(parent, memo, request);
}

void AddRunCounters(PageForm& f, QLabel*& repCount, QLabel*& errCount, QLabel*& txSpeed, QLabel*& errRate,
                    QLabel*& timeLeft, QLabel*& commandTime)
{
    // Each field call adds the caption label under its object name, and the lambda runs while that
    // row is being built, storing the new value label through the reference parameter.
    f.field("Количество повторов:", "lblRepCountCaption", [&] { repCount = f.label("lblRepCount", "0"); });
    f.field("Количество ошибок:", "lblErrCountCaption", [&] { errCount = f.label("lblErrCount", "0"); });
    f.field("Скорость, команд/c:", "lblTxSpeedCaption", [&] { txSpeed = f.label("lblTxSpeed", "0"); });
    f.field("Процент ошибок:", "lblErrRateCaption", [&] { errRate = f.label("lblErrRate", "0"); });
    f.field("Время теста, секунд:", "lblTimeLeftCaption", [&] { timeLeft = f.label("lblTimeLeft", "0"); });
    f.field("Время команды, мс.:", "lblCommandTimeCaption", [&] { commandTime = f.label("lblCommandTime", "0"); });
}
