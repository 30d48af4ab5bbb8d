#include "common/file_utils.h"

#include "common/code_pages.h"
#include "common/errors.h"
#include "common/lang_utils.h"
#include "common/util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

QByteArray ReadFileData(const QString& fileName, qint64 maxSize)
{
    const auto cannotOpen = [&](const QString& reason) {
        return UserError(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(fileName), reason));
    };
    const auto tooLarge = [&](qint64 size) {
        return UserError(FormatRes(GetRes("Файл слишком большой: %d байт, допустимо не более %d"),
                                   {QString::number(size), QString::number(maxSize)}));
    };
    // Looked at before opening: opening a FIFO for reading waits for a writer.
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile())
        throw cannotOpen(QStringLiteral("Not a regular file"));
    if (info.size() > maxSize)
        throw tooLarge(info.size());
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw cannotOpen(file.errorString());
    // Read in pieces up to one byte more than allowed, which tells a file that grew since.
    QByteArray data;
    data.reserve(qsizetype(std::min(info.size(), maxSize)));
    char piece[64 * 1024];
    for (qint64 n = 1; n > 0 && data.size() <= maxSize;) {
        n = file.read(piece, std::min<qint64>(sizeof piece, maxSize + 1 - data.size()));
        if (n > 0)
            data.append(piece, qsizetype(n));
    }
    if (data.size() > maxSize)
        throw tooLarge(std::max(file.size(), qint64(data.size())));
    if (file.error() != QFileDevice::NoError)
        throw cannotOpen(file.errorString());
    return data;
}

QString TextFromFileData(const QByteArray& data)
{
    auto decode = [&](QStringConverter::Encoding encoding, int bom) {
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        return QString(decoder.decode(QByteArrayView(data).sliced(bom)));
    };
    if (data.startsWith("\xEF\xBB\xBF"))
        return decode(QStringConverter::Utf8, 3);
    if (data.startsWith("\xFF\xFE"))
        return decode(QStringConverter::Utf16LE, 2);
    if (data.startsWith("\xFE\xFF"))
        return decode(QStringConverter::Utf16BE, 2);
    return cp1251::toUnicode(data);
}
