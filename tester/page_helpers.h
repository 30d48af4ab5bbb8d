#pragma once
// What the pages share besides their form (tester/page_form.h) and their long runs
// (tester/long_run.h): the resource-text wrapper, number texts, the memo lines and the listing
// helpers that write driver answers into a memo line by line, and the listing pieces that
// several pages write alike (the device flags, the register-listing heading and end lines).

#include "common/dialogs.h"
#include "common/errors.h"
#include "common/kelvane_types.h"
#include "common/memo_text_file.h"

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class LongRun;
class PageForm;
class QLabel;
class TDriver;
class QComboBox;
class QLineEdit;
class QWidget;
class QPlainTextEdit;
class QScrollArea;
class QTextDocument;

// A resource text of the program (GetRes of common/lang_utils.h).
QString R(const char* text);

// "%.*x": the value as an unsigned 32-bit number in upper-case hexadecimal, at least `digits`
// digits.
QString hex(int32_t value, int digits);
// "%u": the value as an unsigned 32-bit decimal number.
QString unsignedText(int32_t value);
// "%.*f": the value with that many decimals and the program's decimal separator.
QString fixedText(double value, int decimals);
// "%.2f" of an amount: hundredths, halves away from zero, the program's decimal separator.
QString amountText(kelvane::Currency amount);
// A driver's Date and Time properties as one value.
kelvane::OleDateTime driverDateTime(kelvane::OleDateTime date, kelvane::OleDateTime time);
// The date-time text of a driver value: the date, and the time unless it is midnight.
QString dateTimeText(kelvane::OleDateTime value);

// The font of the listing memos: Courier New, a fixed-pitch face where it is missing.
QFont listingFont();

// Ends the listing with its own last line (a silent abort with another message).
class ListingAbort : public SilentAbort {
public:
    explicit ListingAbort(const QString& message) : message_(message.toUtf8()) {}
    const char* what() const noexcept override { return message_.constData(); }

private:
    QByteArray message_;
};

// ---- Code lists: drop-down lists whose items carry an integer code ----

struct CodeItem {
    int code;
    QString text;
};
using CodeList = std::vector<CodeItem>;

// Clears the list, fills it with the items (each carrying its code) and selects the first.
void FillCodeList(QComboBox* box, const CodeList& items);
// The code of the selected item; 0 when none is selected.
int ItemCode(const QComboBox* box);
// Selects the item of the code; false (the selection unchanged) when no item has it.
bool SelectCode(QComboBox* box, int code);
// The opened list as wide as its widest item, measured in the list's font, plus 10 pixels.
void SetComboDropDownWidth(QComboBox* box);
// The opened list at least `width` pixels wide.
void SetComboDropDownMinimumWidth(QComboBox* box, int width);
// The box as wide as `chars` characters and an icon, however long its items: long items do not
// widen the page; the opened list still shows them whole.
void SetComboNarrow(QComboBox* box, int chars);

// The scroll area at least as wide as its contents need, so that it scrolls only vertically.
void FitScrollWidth(QScrollArea* area);

// The payment sum `number` (1 to 16) into the driver's Summ1 to Summ16.
void setSumm(TDriver& d, int number, kelvane::Currency amount);
// The driver's Summ1 to Summ16 by `number` (1 to 16; 0 for any other number).
kelvane::Currency summ(TDriver& d, int number);

// ---- Numbers typed into edits: the conversions of common/util.h, a refusal naming the edit's
// field ("Некорректное значение в поле \"<field>\""), or showing the text when it has no label ----

// The name of a field in a refusal: the text of the label whose buddy it is, without its colon;
// empty when it has none.
QString FieldName(const QWidget* field);
int32_t StrToInt(const QLineEdit* edit);
int64_t StrToInt64(const QLineEdit* edit);
double StrToFloat(const QLineEdit* edit);
kelvane::Currency StrToCurr(const QLineEdit* edit);

// ---- Memo lines ----
// A memo keeps its lines as a list does: every added line ends with a line break, so an empty
// line is a line of its own.

// Appends one line as it stands.
void memoAdd(QPlainTextEdit* memo, const QString& line);
// The memo's lines (the break after the last line does not make another line), each as the
// memo holds it: no-break spaces and control characters stay as they are.
QStringList memoLines(const QPlainTextEdit* memo);
// The memo's whole text, as the memo holds it: lines joined by LF (as toPlainText() joins them),
// no-break spaces kept (toPlainText() turns them into blanks).
QString memoText(const QPlainTextEdit* memo);
QString documentText(const QTextDocument* document);
// Writes the memo's lines as a new text file, in this system's own form (memofile::kNewTextFile:
// UTF-8, each line ended by LF) through memofile::saveTextFile, whole or not at all; a file that
// cannot be written raises UserError "Не удалось создать файл "<name>": <reason>".
void memoSaveToFile(const QPlainTextEdit* memo, const QString& fileName);
// The save dialog for the memo (filter, suffix and proposed name from the request): the memo's
// lines saved to the file chosen; nothing when cancelled.
void memoSaveAs(QWidget* parent, const QPlainTextEdit* memo, const dialogs::FileRequest& request);
// The same with the text-file filter ("*.txt", "*.*") and the suffix ".txt".
void memoSaveAsText(QWidget* parent, const QPlainTextEdit* memo);
void memoClear(QPlainTextEdit* memo);

// The request of the text-file dialogs: "Текстовые файлы (*.txt)" and all files.
dialogs::FileRequest textFileRequest();

// A memo that the user loads from and saves to text files ("Открыть файл", "Сохранить в файл"):
// a file is read in the encoding its byte-order mark names, else in UTF-8 when its bytes are
// valid UTF-8, else in the ANSI code page (memofile::loadTextFile); a save writes in the encoding
// and with the line ends of the file last loaded (UTF-8 without a mark for a file read so), in
// this system's own form before any (memofile::kNewTextFile: UTF-8, lines ended by LF). A text
// that encoding cannot hold is written in UTF-8 with a byte-order mark (memofile::saveTextFile),
// for that save only. File errors raise UserError.
class MemoTextFile {
public:
    explicit MemoTextFile(QPlainTextEdit* memo) : memo_(memo) {}

    // The open dialog, then the file's lines in place of the memo's text; nothing when cancelled.
    void open(QWidget* parent);
    // The save dialog, then the memo's lines written to the file; nothing when cancelled.
    void save(QWidget* parent);
    // The encoding the next save writes in.
    memofile::TextEncoding encoding() const { return format_.encoding; }

private:
    QPlainTextEdit* memo_;
    memofile::TextFormat format_ = memofile::kNewTextFile;
};
// Puts the caret at the start (the view shows the top of the listing).
void memoToTop(QPlainTextEdit* memo);

// A listing written whole and shown at its end: the memo's updates are suspended for the life of
// the scope, then resumed with the caret at the start.
class MemoUpdatesSuspended {
public:
    explicit MemoUpdatesSuspended(QPlainTextEdit* memo);
    ~MemoUpdatesSuspended();
    MemoUpdatesSuspended(const MemoUpdatesSuspended&) = delete;
    MemoUpdatesSuspended& operator=(const MemoUpdatesSuspended&) = delete;

private:
    QPlainTextEdit* memo_;
};

// "[да]" or "[нет]" (BoolToYesNo of common/util.h).
QString yesNoText(bool value);

// The listing helpers of one page, with that page's widths. A page declares them with its widths
// and its form attaches the memo (PageForm::listing).
class MemoListing {
public:
    // A listing without yes/no lines or separators needs only its line width.
    explicit MemoListing(int lineWidth, int boolWidth = 33, int separatorWidth = 40)
        : lineWidth_(lineWidth), boolWidth_(boolWidth), separatorWidth_(separatorWidth)
    {
    }
    explicit MemoListing(QPlainTextEdit* memo, int lineWidth = 26, int boolWidth = 33, int separatorWidth = 40)
        : memo_(memo), lineWidth_(lineWidth), boolWidth_(boolWidth), separatorWidth_(separatorWidth)
    {
    }

    void attach(QPlainTextEdit* memo) { memo_ = memo; }

    // Runs list on a listing of the same widths that keeps its lines in `lines` instead of showing
    // them: a call's answer is read and put into lines at once, and shown (Show) only after window
    // messages have been let through, whatever another page's operation left in the driver. When
    // list fails part-way, what it listed before the failure is shown at once and the failure
    // passes on, so that the memo ends with the last line read.
    void Hold(QStringList& lines, const std::function<void(const MemoListing&)>& list) const;
    // Shows lines kept by Hold.
    void Show(const QStringList& lines) const;

    // A blank, then the text.
    void AddMemoLine(const QString& text) const;
    // The name left-aligned and padded with blanks to at least width characters (a longer name
    // is not cut), ": " and the value.
    void AddLineWidth(const QString& name, const QString& value, int width) const;
    void AddLine(const QString& name, const QString& value) const;
    void AddLine(const QString& name, qint64 value) const;
    void AddBool(const QString& name, bool value) const;
    void AddSeparator() const;
    // A header line as it stands, without the leading blank.
    void AddText(const QString& text) const;

    QPlainTextEdit* memo() const { return memo_; }

private:
    void add(const QString& line) const;

    QPlainTextEdit* memo_ = nullptr;
    QStringList* held_ = nullptr;
    int lineWidth_;
    int boolWidth_;
    int separatorWidth_;
};

// Format("%-*s: %s", [width, name, value]).
QString paddedLine(const QString& name, const QString& value, int width);

// ---- Listing pieces ----

// CapFN of the driver, asked once per listing where it is first needed (a failed question ends
// the listing there, as TDriver's helpers do).
class CapFNOnce {
public:
    bool operator()();
    bool withoutFN() { return !(*this)(); }
    // A new listing asks again.
    void reset() { value_.reset(); }

private:
    std::optional<bool> value_;
};

// The device-flag block of the status listings: a separator, the flag word under `label`
// ("%.4xh, %d" of ECRFlags), a separator and the flag lines, 16 without fiscal storage and 14
// with it.
void AddDeviceFlags(const MemoListing& listing, const QString& label, CapFNOnce& capFN);

// The printer parameters of GetDeviceMetrics after their code-page line: description, protocol
// version and sub-version, device type, sub-type and model, one " name : value" line each.
void AddDeviceMetricsLines(const MemoListing& listing, TDriver& d);

// The heading of a register listing: an empty line, the heading, a blank and 54 "-".
void AddRegisterCaption(QPlainTextEdit* memo, const QString& heading);

// Ends a listing with "<Прервано в результате ошибки: %d %s>" of the code and description;
// AbortWithDriverError with the driver's ResultCode, then its ResultCodeDescription.
[[noreturn]] void AbortWithError(int32_t code, const QString& description);
[[noreturn]] void AbortWithDriverError();

// Format(" %3d.%-*s : %s"): a register's number, its name padded to the width, its value.
QString RegisterLine(int number, const QString& name, int nameWidth, const QString& value);

// The money registers first..last of a run, one RegisterLine each: the stop flag looked at before
// each read, a failed read ends the listing with the error line, window messages processed after
// each line. Extended registers are read with GetCashRegEx and NameCashRegEx. A value shows as
// valueText gives it, else through AmountToStr.
void AddCashRegisters(const LongRun& run, QPlainTextEdit* memo, int first, int last, int nameWidth, bool extended,
                      const std::function<QString(int number, kelvane::Currency value)>& valueText = {});

// The counters of a run that repeats one request, each a label "0" on a labelled line of the
// current form: repetitions, errors, commands per second, error percentage, test time in seconds
// and milliseconds per command.
void AddRunCounters(PageForm& f, QLabel*& repCount, QLabel*& errCount, QLabel*& txSpeed, QLabel*& errRate,
                    QLabel*& timeLeft, QLabel*& commandTime);
