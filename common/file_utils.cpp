/*
 * Opens and reads whole files named by the user, refusing anything but a regular file within a
 * size bound, and turns system and Qt file errors into Russian texts. OpenFileForReading does the
 * checks and the open; TryReadFileData reads through it and returns a message instead of throwing,
 * and ReadFileData turns that message into a UserError. Each refusal is built from
 * CannotOpenFileMessage, FileTooLargeMessage, SystemErrorText or FileErrorReason.
 */
#include "common/file_utils.h"

#include "common/errors.h"
#include "common/lang_utils.h"
#include "common/util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// True picks the directory text, false the text for any other kind that is not a regular file;
// SystemErrorText reuses it for EISDIR.
QString notRegular(bool folder)
{
    return folder ? QStringLiteral("Это каталог") : QStringLiteral("Это не обычный файл");
}

} // namespace

QString CannotOpenFileMessage(const QString& fileName, const QString& reason)
{
    // The name is shown in the platform's separators, so on Windows a path written with slashes
    // shows backslashes.
    return QStringLiteral("Не удалось открыть файл \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason);
}

QString FileTooLargeMessage(qint64 size, qint64 maxSize)
{
    return FormatRes(GetRes("Файл слишком большой: %d байт, допустимо не более %d"),
                     {QString::number(size), QString::number(maxSize)});
}

QString OpenFileForReading(QFile& file, qint64 maxSize)
{
    const QString fileName = file.fileName();
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(fileName);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return CannotOpenFileMessage(fileName, SystemErrorText(errno));
    if (!S_ISREG(st.st_mode))
        return CannotOpenFileMessage(fileName, notRegular(S_ISDIR(st.st_mode)));
    if (st.st_size > maxSize)
        return FileTooLargeMessage(st.st_size, maxSize);
    // Without waiting, and looked at again: the name may stand for something else by now.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return CannotOpenFileMessage(fileName, SystemErrorText(errno));
    // From here the descriptor is open, so each refusal is only recorded and the single close
    // below releases it; fstat checks the object actually opened, which need not be what stat saw
    // by name.
    QString refusal;
    if (::fstat(fd, &st) != 0)
        refusal = CannotOpenFileMessage(fileName, SystemErrorText(errno));
    else if (!S_ISREG(st.st_mode))
        refusal = CannotOpenFileMessage(fileName, notRegular(S_ISDIR(st.st_mode)));
    else if (st.st_size > maxSize)
        refusal = FileTooLargeMessage(st.st_size, maxSize);
    else if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        refusal = CannotOpenFileMessage(fileName, FileErrorReason(file));
    // On success the descriptor belongs to file through AutoCloseHandle, so closing the QFile
    // closes it; it is closed here only on a refusal.
    if (!refusal.isEmpty())
        ::close(fd);
    return refusal;
#else
    // Without POSIX calls the checks go by name only, then QFile opens it; a missing file gets the
    // text ENOENT gives on Unix.
    const QFileInfo info(fileName);
    if (!info.exists())
        return CannotOpenFileMessage(fileName, SystemErrorText(ENOENT));
    if (!info.isFile())
        return CannotOpenFileMessage(fileName, notRegular(info.isDir()));
    if (info.size() > maxSize)
        return FileTooLargeMessage(info.size(), maxSize);
    if (!file.open(QIODevice::ReadOnly))
        return CannotOpenFileMessage(fileName, FileErrorReason(file));
    return {};
#endif
}

QString TryReadFileData(const QString& fileName, qint64 maxSize, QByteArray& data)
{
    QFile file(fileName);
    if (const QString refusal = OpenFileForReading(file, maxSize); !refusal.isEmpty())
        return refusal;
    // Read in pieces up to one byte more than allowed, which tells a file that grew since.
    QByteArray content;
    content.reserve(qsizetype(file.size()));
    char piece[64 * 1024];
    for (;;) {
        // Each request is at most the bytes still allowed plus one. With maxSize 100 and a file
        // grown to 150, the first request is min(65536, 101) = 101; content then exceeds 100 and
        // the refusal reports max(file.size(), 101). A file of exactly 100 bytes reaches 100, the
        // next request is 1 byte, read returns 0 and the loop ends.
        const qint64 n = file.read(piece, std::min<qint64>(sizeof piece, maxSize + 1 - content.size()));
        if (n < 0)
            return QStringLiteral("Не удалось прочитать файл \"%1\": %2")
                .arg(QDir::toNativeSeparators(fileName), FileErrorReason(file));
        // Zero marks the end of the file; an empty file ends here at once and gives an empty
        // array.
        if (n == 0)
            break;
        content.append(piece, qsizetype(n));
        if (content.size() > maxSize)
            return FileTooLargeMessage(std::max(file.size(), qint64(content.size())), maxSize);
    }
    // data is assigned only on success; on any refusal it keeps what the caller had in it.
    data = std::move(content);
    return {};
}

QByteArray ReadFileData(const QString& fileName, qint64 maxSize)
{
    QByteArray data;
    // exceptionText gives this UserError's message back unchanged for the error box.
    if (const QString refusal = TryReadFileData(fileName, maxSize, data); !refusal.isEmpty())
        throw UserError(refusal);
    return data;
}

QString SystemErrorText(int error)
{
    // 0 gets the unknown-error text, and a number with no case is shown as a number inside a
    // generic text.
    switch (error) {
    case 0: return QStringLiteral("Неизвестная ошибка");
    case ENOENT: return QStringLiteral("Нет такого файла или каталога");
    case EACCES: return QStringLiteral("Отказано в доступе");
    case EPERM: return QStringLiteral("Операция не позволена");
    case EISDIR: return notRegular(true);
    case ENOTDIR: return QStringLiteral("Часть пути не является каталогом");
    case ENAMETOOLONG: return QStringLiteral("Слишком длинное имя файла");
    case ELOOP: return QStringLiteral("Слишком много уровней символических ссылок");
    case EMFILE: return QStringLiteral("Слишком много открытых файлов");
    case ENFILE: return QStringLiteral("Слишком много открытых файлов в системе");
    case ENOSPC: return QStringLiteral("На устройстве не осталось свободного места");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("Превышена дисковая квота");
#endif
    case EFBIG: return QStringLiteral("Файл слишком велик");
    case EROFS: return QStringLiteral("Файловая система доступна только для чтения");
    case EIO: return QStringLiteral("Ошибка ввода-вывода");
    case EEXIST: return QStringLiteral("Файл уже существует");
    case EBUSY: return QStringLiteral("Устройство или ресурс заняты");
    case ETXTBSY: return QStringLiteral("Файл занят");
    case ENXIO: return QStringLiteral("Нет такого устройства или адреса");
    case ENODEV: return QStringLiteral("Нет такого устройства");
    case ENOMEM: return QStringLiteral("Недостаточно памяти");
    case EXDEV: return QStringLiteral("Перемещение между файловыми системами невозможно");
    case EINVAL: return QStringLiteral("Недопустимый аргумент");
    case EINTR: return QStringLiteral("Операция прервана");
    default: return QStringLiteral("Системная ошибка %1").arg(error);
    }
}

QString FileErrorReason(const QFileDevice& file)
{
#ifdef Q_OS_UNIX
    // Qt leaves the system's error of the call that failed; it has no Russian text of it.
    if (const int error = errno; error != 0)
        return SystemErrorText(error);
#endif
    // Kinds without their own case, such as NoError, fall to the unknown-error text.
    switch (file.error()) {
    case QFileDevice::ReadError: return QStringLiteral("Ошибка чтения");
    case QFileDevice::WriteError: return QStringLiteral("Ошибка записи");
    case QFileDevice::ResourceError: return QStringLiteral("Недостаточно ресурсов системы");
    case QFileDevice::OpenError: return QStringLiteral("Файл не открывается");
    case QFileDevice::AbortError: return QStringLiteral("Операция прервана");
    case QFileDevice::TimeOutError: return QStringLiteral("Истекло время ожидания");
    case QFileDevice::RemoveError: return QStringLiteral("Файл не удаляется");
    case QFileDevice::RenameError: return QStringLiteral("Файл не переименовывается");
    case QFileDevice::PositionError: return QStringLiteral("Ошибка позиционирования в файле");
    case QFileDevice::ResizeError: return QStringLiteral("Размер файла не изменяется");
    case QFileDevice::PermissionsError: return QStringLiteral("Права доступа не изменяются");
    case QFileDevice::CopyError: return QStringLiteral("Файл не копируется");
    default: return QStringLiteral("Неизвестная ошибка");
    }
}
