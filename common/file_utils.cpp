#include "common/file_utils.h"

#include "common/code_pages.h"
#include "common/errors.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

QByteArray ReadFileData(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return file.readAll();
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
