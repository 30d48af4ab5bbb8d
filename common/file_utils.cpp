#include "common/file_utils.h"

#include "common/errors.h"

#include <QDir>
#include <QFile>

QByteArray ReadFileData(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("Cannot open file \"%1\". %2")
                            .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return file.readAll();
}
