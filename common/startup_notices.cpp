/*
 * Collects start-up notices from any thread under one mutex and drops exact duplicates. Taking the
 * notices empties the list. Showing them puts them all in one warning, separated by blank lines.
 */
#include "common/startup_notices.h"

#include "common/dialogs.h"

#include <mutex>
#include <utility>

namespace {

std::mutex g_mutex;

QStringList& notices()
{
    static QStringList list;
    return list;
}

} // namespace

void AddStartupNotice(const QString& text)
{
    const std::lock_guard lock(g_mutex);
    if (!notices().contains(text))
        notices() << text;
}

QStringList TakeStartupNotices()
{
    const std::lock_guard lock(g_mutex);
    return std::exchange(notices(), {});
}

void ShowStartupNotices(QWidget* parent)
{
    const QStringList list = TakeStartupNotices();
    if (!list.isEmpty())
        dialogs::warning(list.join(QStringLiteral("\n\n")), parent);
}
