#pragma once
// Reading and writing whole files, and the Russian texts of file errors.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include "common/safe_save.h" // SaveFileData: the one routine that writes a file

class QFile;

// The one way a file named by the user is opened for reading. Only a regular file of at most
// maxSize bytes is opened: its type and size are looked at before it is opened (opening a FIFO
// for reading waits for a writer, opening a device may act on it), and the open itself does not
// wait, in case the name was given to something else in between. file's name is set by the
// caller. Empty when the file is open; else the message for the user:
//   "Не удалось открыть файл "<name>": <reason>" (missing, not a regular file, ...),
//   FileTooLargeMessage when it is longer than maxSize.
QString OpenFileForReading(QFile& file, qint64 maxSize);

// The whole content of a file opened by OpenFileForReading; a file that grows past maxSize
// while it is read is refused too. Empty when data holds the content, else the message.
QString TryReadFileData(const QString& fileName, qint64 maxSize, QByteArray& data);

// As TryReadFileData; a refusal throws UserError with the message. An empty file gives an
// empty array.
QByteArray ReadFileData(const QString& fileName, qint64 maxSize);

// "Не удалось открыть файл "<name>": <reason>", the name in the system's separators.
QString CannotOpenFileMessage(const QString& fileName, const QString& reason);
// "Файл слишком большой: <size> байт, допустимо не более <maxSize>".
QString FileTooLargeMessage(qint64 size, qint64 maxSize);

// The Russian text of a system error number (errno), as "Нет такого файла или каталога"; a
// number without a text gives "Системная ошибка <n>", 0 "Неизвестная ошибка".
QString SystemErrorText(int error);
// The Russian reason of the failure of the operation on file that has just failed: the system's
// error the failure left (errno, read first thing), else a text for the file's error kind.
// Qt's own errorString() is English.
QString FileErrorReason(const QFileDevice& file);
