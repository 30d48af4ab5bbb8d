#include "common/safe_save.h"

#include "common/errors.h"
#include "common/file_utils.h"
#include "common/startup_notices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>

namespace {

QString failure(const QString& messageFormat, const QString& fileName, const QString& reason)
{
    return QString(messageFormat).arg(QDir::toNativeSeparators(fileName), reason);
}

using Snapshot = QMap<QString, QString>;

// Every value of the store as text: how an INI file gives it back.
Snapshot snapshot(QSettings& s)
{
    Snapshot out;
    for (const QString& key : s.allKeys())
        out.insert(key, s.value(key).toString());
    return out;
}

// Whether the store gives back every one of the values.
bool holds(QSettings& s, const Snapshot& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (!s.contains(it.key()) || s.value(it.key()).toString() != it.value())
            return false;
    return true;
}

// The whole content of a file; the reason when it cannot be read.
QString readWhole(const QString& fileName, QByteArray& data)
{
    QFile file(fileName);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return FileErrorReason(file);
    data = file.readAll();
    return file.error() == QFileDevice::NoError ? QString() : FileErrorReason(file);
}

// Writes the whole of data on an opened device; the system's reason when a write fails.
QString writeAll(QFileDevice& file, const QByteArray& data)
{
    const char* p = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        errno = 0;
        const qint64 n = file.write(p, left);
        if (n <= 0)
            return FileErrorReason(file);
        p += n;
        left -= n;
    }
    return {};
}

// Writes a scratch file of the staging folder, whose loss in a crash costs nothing: every write
// checked, but not forced to the disk (the target file alone is).
QString writeScratch(const QString& fileName, const QByteArray& data)
{
    QFile file(fileName);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return FileErrorReason(file);
    if (const QString reason = writeAll(file, data); !reason.isEmpty())
        return reason;
    errno = 0;
    file.close();
    return file.error() == QFileDevice::NoError ? QString() : FileErrorReason(file);
}

// The system's reason for a write of at least this many bytes in folder failing, found by
// trying one; used where Qt kept its own write's failure to itself.
QString reasonOfCutWrite(const QString& folder, qint64 size)
{
    const QString reason =
        writeScratch(folder + QStringLiteral("/probe"), QByteArray(qsizetype(std::max<qint64>(size, 65536)), ' '));
    return reason.isEmpty() ? QStringLiteral("Файл записан не полностью") : reason;
}

} // namespace

QString TrySaveFileData(const QString& fileName, const QByteArray& data)
{
    // Qt refuses a folder before any call of the system, which would tell why.
    if (QFileInfo(fileName).isDir())
        return SystemErrorText(EISDIR);
    QSaveFile file(fileName);
    // Unbuffered: a buffered write reports success and its failure is lost at the final flush.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return FileErrorReason(file);
    if (const QString reason = writeAll(file, data); !reason.isEmpty()) {
        file.cancelWriting();
        return reason;
    }
    errno = 0;
    if (!file.flush() || !file.commit())
        return FileErrorReason(file);
    return {};
}

void SaveFileData(const QString& fileName, const QByteArray& data, const QString& messageFormat)
{
    const QString reason = TrySaveFileData(fileName, data);
    if (!reason.isEmpty())
        throw UserError(failure(messageFormat, fileName, reason));
}

struct IniFileSave::Staging {
    QTemporaryDir dir;
    QString copy = dir.filePath(QStringLiteral("settings.ini"));
    // The values the changes write, as the file gives them back; and the staged copy.
    std::unique_ptr<QSettings> written;
    std::unique_ptr<QSettings> staged;
};

IniFileSave::IniFileSave(const QString& fileName) : fileName_(fileName), staging_(std::make_unique<Staging>())
{
    if (!staging_->dir.isValid()) {
        reason_ = QStringLiteral("Не удалось создать временную папку: %1").arg(SystemErrorText(errno));
        return;
    }
    const QFileInfo target(fileName);
    if (!target.dir().exists() && !QDir().mkpath(target.absolutePath())) {
        reason_ =
            QStringLiteral("Не удалось создать папку \"%1\"").arg(QDir::toNativeSeparators(target.absolutePath()));
        return;
    }
    if (target.exists()) {
        QByteArray old;
        reason_ = readWhole(fileName, old);
        if (reason_.isEmpty())
            reason_ = writeScratch(staging_->copy, old);
        if (!reason_.isEmpty())
            return;
    }
    // The written values are only read back from memory: the store's file lies "in" a plain file,
    // where no folder can be made, so its write when it closes fails at once and touches no disk.
    const QString notAFolder = staging_->dir.filePath(QStringLiteral("written"));
    if (reason_ = writeScratch(notAFolder, {}); !reason_.isEmpty())
        return;
    staging_->written = std::make_unique<QSettings>(notAFolder + QStringLiteral("/values.ini"), QSettings::IniFormat);
    staging_->staged = std::make_unique<QSettings>(staging_->copy, QSettings::IniFormat);
}

IniFileSave::~IniFileSave() = default;

void IniFileSave::apply(const std::function<void(QSettings&)>& change)
{
    if (!reason_.isEmpty() || !staging_->staged)
        return;
    change(*staging_->written);
    change(*staging_->staged);
}

QString IniFileSave::commit()
{
    if (!reason_.isEmpty())
        return reason_;
    if (!staging_->staged)
        return QStringLiteral("Файл уже записан");
    const Snapshot expected = snapshot(*staging_->written);
    staging_->written.reset();
    staging_->staged->sync();
    const bool cut = staging_->staged->status() == QSettings::AccessError;
    staging_->staged.reset();
    if (cut)
        return reasonOfCutWrite(staging_->dir.path(), QFileInfo(staging_->copy).size());
    QByteArray data;
    if (const QString reason = readWhole(staging_->copy, data); !reason.isEmpty())
        return reason;
    // Qt does not report a failure of its last write: the text is read back value by value, from
    // a file of another name (Qt keeps what it wrote under the first one).
    const QString check = staging_->dir.filePath(QStringLiteral("check.ini"));
    if (const QString reason = writeScratch(check, data); !reason.isEmpty())
        return reason;
    QSettings back(check, QSettings::IniFormat);
    if (back.status() != QSettings::NoError || !holds(back, expected))
        return reasonOfCutWrite(staging_->dir.path(), data.size());
    return TrySaveFileData(fileName_, data);
}

QString TrySaveIniFile(const QString& fileName, const std::function<void(QSettings&)>& change)
{
    IniFileSave save(fileName);
    save.apply(change);
    return save.commit();
}

void IniFileSave::commitOrThrow()
{
    const QString reason = commit();
    if (!reason.isEmpty())
        throw UserError(failure(QString::fromUtf8(kSaveFailedFormat), fileName_, reason));
}

void SaveIniFile(const QString& fileName, const std::function<void(QSettings&)>& change)
{
    IniFileSave save(fileName);
    save.apply(change);
    save.commitOrThrow();
}

namespace {

// The settings reader decodes a value, or an item of a list value, as a binary stream when its
// text, quotes and escapes undone, starts with "@Variant(" or "@DateTime(" (and ends with ")",
// which is not looked for here). The stream's own lengths are trusted by its decoder, so a
// damaged one could ask for gigabytes. The programs never write such a text: one that starts
// with "@" is written with "@@", one with a comma, a semicolon or an equals sign is quoted.
// Values are taken apart as the reader takes them; only the start of each item is kept.
class StreamTagFinder {
public:
    // Whether an item of a value's text (what follows the key's "=") starts with a tag.
    bool inValue(QByteArrayView value)
    {
        quoted_ = false;
        startItem();
        for (qsizetype i = 0; i < value.size();) {
            const char c = value[i++];
            if (skipBlanks_ && (c == ' ' || c == '\t'))
                continue;
            skipBlanks_ = false;
            if (c == '"') {
                quoted_ = !quoted_;
                skipBlanks_ = !quoted_; // blanks after a closing quote are skipped
            } else if (c == ',' && !quoted_) {
                if (tagged())
                    return true;
                startItem();
            } else if (c == '\\') {
                i = escape(value, i);
            } else {
                add(uchar(c));
            }
        }
        return tagged();
    }

private:
    static constexpr qsizetype kKept = 10; // the longer tag's length
    static constexpr char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                           {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                           {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};

    static int digit(char c, int base)
    {
        const int lower = c | 0x20;
        const int d = c >= '0' && c <= '9' ? c - '0' : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
        return d < base ? d : -1;
    }
    void startItem()
    {
        item_.clear();
        skipBlanks_ = true;
    }
    void add(char16_t c)
    {
        if (item_.size() < kKept)
            item_.append(QChar(c));
    }
    bool tagged() const
    {
        return item_.startsWith(QLatin1String("@Variant(")) || item_.startsWith(QLatin1String("@DateTime("));
    }
    // The escape whose backslash is before at: its character added, the index past it returned.
    qsizetype escape(QByteArrayView value, qsizetype at)
    {
        if (at >= value.size())
            return at;
        const char c = value[at++];
        for (const auto& e : kEscapes) {
            if (c == e[0]) {
                add(uchar(e[1]));
                return at;
            }
        }
        // A number of hexadecimal or octal digits, as many as follow, in 16 bits.
        const auto number = [&](char16_t code, int base) {
            for (int d; at < value.size() && (d = digit(value[at], base)) >= 0; ++at)
                code = char16_t(code * base + d);
            add(code);
        };
        if (c == 'x') {
            if (at < value.size() && digit(value[at], 16) >= 0)
                number(0, 16);
        } else if (digit(c, 8) >= 0) {
            number(char16_t(digit(c, 8)), 8);
        } else if ((c == '\n' || c == '\r') && at < value.size() && (value[at] == '\n' || value[at] == '\r') &&
                   value[at] != c) {
            ++at; // a line that goes on: its line end is no character
        }
        // Any other character after a backslash is dropped with it.
        return at;
    }

    QString item_;
    bool quoted_ = false;
    bool skipBlanks_ = true;
};

// Whether a value of an INI text starts an item with a stream tag. The text is split into lines
// as the settings reader splits it: a line ends at a line end or a ";" (the rest is a comment)
// outside quotes, a backslash takes the next character (a line end too) into the line, a line
// that starts with ";" is a comment and one that starts with "[" a section; the key ends at the
// first "=" outside quotes, a line without one holds no value.
bool holdsBinaryValue(QByteArrayView text)
{
    StreamTagFinder finder;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    qsizetype pos = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (pos < text.size()) {
        qsizetype start = pos;
        while (start < text.size() && blank(text[start]))
            ++start;
        qsizetype equals = -1;
        bool quoted = false;
        qsizetype i = start;
        while (i < text.size()) {
            const char c = text[i++];
            if (c == '=') {
                if (!quoted && equals < 0)
                    equals = i - 1;
            } else if (c == '\n' || c == '\r') {
                if (!quoted) {
                    --i;
                    break;
                }
            } else if (c == '\\') {
                if (i < text.size()) {
                    const char next = text[i++];
                    if (i < text.size() && ((next == '\n' && text[i] == '\r') || (next == '\r' && text[i] == '\n')))
                        ++i;
                }
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ';') {
                if (i == start + 1) { // a comment line
                    while (i < text.size() && text[i] != '\n' && text[i] != '\r')
                        ++i;
                    while (i < text.size() && blank(text[i]))
                        ++i;
                    start = i;
                } else if (!quoted) {
                    --i;
                    break;
                }
            }
        }
        pos = i;
        if (start < i && text[start] != '[' && equals >= 0 && finder.inValue(text.sliced(equals + 1, i - equals - 1)))
            return true;
    }
    return false;
}

} // namespace

bool IniTextReadable(const QByteArray& text)
{
    // The settings writer escapes every byte that is not printable ASCII; a hand-edited file may
    // hold 8-bit text, never control bytes other than tabs and line ends.
    const bool controlBytes = std::any_of(text.cbegin(), text.cend(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && b != '\t' && b != '\r' && b != '\n';
    });
    return !controlBytes && !holdsBinaryValue(text);
}

bool SetAsideUnreadableIni(const QString& fileName, const QString& what)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    QString why;
    bool text = false;
    {
        QFile file(fileName);
        errno = 0;
        if (!file.open(QIODevice::ReadOnly))
            why = FileErrorReason(file);
        else
            text = IniTextReadable(file.readAll());
    }
    if (why.isEmpty()) {
        if (text) {
            const QSettings ini(fileName, QSettings::IniFormat);
            if (ini.status() == QSettings::NoError)
                return false;
        }
        why = QStringLiteral("содержимое не является файлом настроек");
    }
    QString aside = fileName + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(aside) && n < 100; ++n)
        aside = fileName + QStringLiteral(".damaged.") + QString::number(n);
    QFile file(fileName);
    const QString native = QDir::toNativeSeparators(fileName);
    QString renameFailure;
    if (QFileInfo::exists(aside)) {
        renameFailure = SystemErrorText(EEXIST);
    } else {
        errno = 0;
        if (!file.rename(aside))
            renameFailure = FileErrorReason(file);
    }
    if (renameFailure.isEmpty())
        AddStartupNotice(QStringLiteral("%1 \"%2\" не прочитан (%3). Он сохранен как \"%4\"; "
                                        "программа работает с настройками по умолчанию.")
                             .arg(what, native, why, QDir::toNativeSeparators(aside)));
    else
        AddStartupNotice(QStringLiteral("%1 \"%2\" не прочитан (%3) и не может быть переименован (%4); "
                                        "программа работает с настройками по умолчанию.")
                             .arg(what, native, why, renameFailure));
    return true;
}
