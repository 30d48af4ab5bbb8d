/*
 * Answers service questions by asking systemctl for a unit's LoadState and ActiveState and mapping
 * them to status codes. Every query goes through a replaceable runner in a guarded static slot,
 * which starts with the runner that launches systemctl. queryUnit checks the unit name, runs the
 * query and parses the key=value output; the public functions interpret the result. A failed or
 * unparsable query counts as a stopped, uninstalled service.
 */
#include "platform/service_manager.h"

#include "common/guarded.h"

#include <QProcess>
#include <QRegularExpression>

namespace ServiceManager {

namespace {

Guarded<QueryRunner>& runnerSlot()
{
    static Guarded<QueryRunner> slot(defaultQueryRunner());
    return slot;
}

QueryRunner currentRunner() { return runnerSlot().get(); }

struct UnitState {
    QString load;
    QString active;
};

std::optional<UnitState> queryUnit(const QString& service)
{
    const QString unit = unitName(service);
    // Only plain unit names go to the service manager.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_.@-]+$"));
    if (!valid.match(unit).hasMatch())
        return std::nullopt;
    const auto runner = currentRunner();
    // An empty runner, left by setQueryRunner, gives no answer.
    if (!runner)
        return std::nullopt;
    const auto out = runner({QStringLiteral("show"), QStringLiteral("--property=LoadState"),
                             QStringLiteral("--property=ActiveState"), unit});
    if (!out)
        return std::nullopt;
    UnitState state;
    // Lines without "=" are ignored; keys and values are trimmed, and unknown keys are skipped.
    for (const QString& line : out->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed(), value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("LoadState"))
            state.load = value;
        else if (key == QLatin1String("ActiveState"))
            state.active = value;
    }
    // Output without a LoadState line counts as no answer.
    if (state.load.isEmpty())
        return std::nullopt;
    return state;
}

bool installed(const UnitState& s)
{
    // Any other LoadState, such as "loaded" or "masked", counts as installed.
    return s.load != QLatin1String("not-found") && s.load != QLatin1String("error") &&
           s.load != QLatin1String("bad-setting");
}

} // namespace

QueryRunner defaultQueryRunner()
{
    return [](const QStringList& arguments) -> std::optional<QString> {
        QProcess process;
        process.start(QStringLiteral("systemctl"), arguments);
        if (!process.waitForStarted(2000))
            return std::nullopt;
        // Each wait is bounded at 2 s; a process that does not finish is killed and given half a
        // second more, and the query fails.
        if (!process.waitForFinished(2000)) {
            process.kill();
            process.waitForFinished(500);
            return std::nullopt;
        }
        // A crash gives no answer, but a normal exit with a non-zero code still returns its
        // output.
        if (process.exitStatus() != QProcess::NormalExit)
            return std::nullopt;
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    };
}

void setQueryRunner(QueryRunner runner) { runnerSlot().exchange(std::move(runner)); }

QString unitName(const QString& service)
{
    // A name with a dot passes unchanged; otherwise it is lowercased and suffixed, so "Nginx"
    // becomes "nginx.service".
    if (service.contains(QLatin1Char('.')))
        return service;
    return service.toLower() + QStringLiteral(".service");
}

int32_t ServiceGetStatus(const QString& name)
{
    const auto s = queryUnit(name);
    if (!s || !installed(*s))
        return kStopped;
    // "reloading" counts as running; states such as "failed" or "inactive" fall through to
    // kStopped.
    if (s->active == QLatin1String("active") || s->active == QLatin1String("reloading"))
        return kRunning;
    if (s->active == QLatin1String("activating"))
        return kStartPending;
    if (s->active == QLatin1String("deactivating"))
        return kStopPending;
    return kStopped;
}

bool ServiceInstalled(const QString& name)
{
    const auto s = queryUnit(name);
    return s && installed(*s);
}

// The pending states count as not running.
bool ServiceRunning(const QString& name) { return ServiceGetStatus(name) == kRunning; }

} // namespace ServiceManager
