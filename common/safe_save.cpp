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

// A value (or an item of a list value) that the settings reader would decode as a binary stream:
// "@Variant(" or "@DateTime(" at its start. The programs never write one (a text that starts
// with "@" is written with "@@"), and the stream's own lengths are trusted by its decoder, so a
// damaged one could ask for gigabytes.
bool holdsBinaryValue(const QByteArray& text)
{
    for (const char* tag : {"@Variant(", "@DateTime("}) {
        for (qsizetype at = text.indexOf(tag); at >= 0; at = text.indexOf(tag, at + 1)) {
            qsizetype before = at - 1;
            while (before >= 0 && (text[before] == ' ' || text[before] == '\t' || text[before] == '"'))
                --before;
            if (before >= 0 && (text[before] == '=' || text[before] == ','))
                return true;
        }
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
