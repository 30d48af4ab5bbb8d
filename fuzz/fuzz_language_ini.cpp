// Fuzz target: the per-user language file ("locale.ini"). Whatever it holds, the language read
// is "RU" or "EN".
#include "common/lang_utils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    static const QString file = [] {
        LanguageStore store(dir.path());
        return store.LanguageParamsFileName(); // makes the per-user folder
    }();
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        return 0;
    f.close();
    LanguageStore store(dir.path());
    const QString language = store.Language();
    if (language != QLatin1String("RU") && language != QLatin1String("EN"))
        std::abort();
    return 0;
}
