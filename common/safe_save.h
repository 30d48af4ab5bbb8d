#pragma once
// The one way the programs write a file: whole or not at all.
//
// The bytes go to a temporary file beside the target; every write is checked, and only when all
// of them went through is the temporary file put in the target's place. A failed save leaves an
// existing file as it was and names the file and the system's reason.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QSettings;

// The message of a failed save: %1 the file's name, %2 the system's reason.
inline constexpr const char* kSaveFailedFormat = "Не удалось создать файл \"%1\": %2";

// Writes data as the whole content of fileName. Empty when the file was written, else the
// system's reason in Russian (FileErrorReason).
QString TrySaveFileData(const QString& fileName, const QByteArray& data);

// As TrySaveFileData; a failure throws UserError with messageFormat filled in (%1 the file's
// name in the system's separators, %2 the reason).
void SaveFileData(const QString& fileName, const QByteArray& data,
                  const QString& messageFormat = QString::fromUtf8(kSaveFailedFormat));

// An INI settings file changed by change() and written through TrySaveFileData: the values
// are set on a staging copy of the file, the text Qt makes of it is read back and checked
// against the values this save wrote (whatever else the file held is carried over as Qt reads
// it, unchecked), and only a complete text replaces the file. change() runs twice, on an empty
// store (which tells the values it writes) and on the copy, so it must only set and remove
// values. Empty when written, else the reason. A file that exists but cannot be opened is left
// alone (its values would be lost).
QString TrySaveIniFile(const QString& fileName, const std::function<void(QSettings&)>& change);

// TrySaveIniFile in steps, for several changes that go into one write: the file is staged when
// the object is made, every apply() sets its values on the staged copy (and on the store of the
// values to check) at once, so that what a change reads may be gone by the time of the write,
// and commit() writes and checks as TrySaveIniFile does. Empty when written, else the reason
// (also the reason of a staging that failed).
class IniFileSave {
public:
    explicit IniFileSave(const QString& fileName);
    ~IniFileSave();
    IniFileSave(const IniFileSave&) = delete;
    IniFileSave& operator=(const IniFileSave&) = delete;

    void apply(const std::function<void(QSettings&)>& change);
    QString commit();
    // As commit(); a failure throws UserError with kSaveFailedFormat.
    void commitOrThrow();

private:
    struct Staging;
    QString fileName_;
    QString reason_;
    std::unique_ptr<Staging> staging_;
};

// As TrySaveIniFile; a failure throws UserError with kSaveFailedFormat.
void SaveIniFile(const QString& fileName, const std::function<void(QSettings&)>& change);

// Whether a settings file's bytes can be an INI text at all: no control byte but tabs and line
// ends (the settings reader itself accepts much that is no settings file), and no value the
// reader would decode as a binary stream ("@Variant(", "@DateTime("), which the programs never
// write and whose decoder trusts the lengths it reads.
bool IniTextReadable(const QByteArray& text);
// An INI file that exists but cannot be read (not opened, or not in INI form) is set aside:
// renamed beside itself with the suffix ".damaged" (".damaged.2", ... when that name is taken),
// so that the program starts from its defaults and its next save writes a clean file. The user
// is told through a start-up notice (common/startup_notices.h) naming what (the file's role, as
// "Файл настроек программы"), the file, why, and where it went. True when the file was damaged.
bool SetAsideUnreadableIni(const QString& fileName, const QString& what);
