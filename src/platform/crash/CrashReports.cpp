#include "platform/crash/CrashReports.h"

#include "platform/json/Json.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace mirvo::platform {

namespace {

// A listing or a report that takes longer than this is given up: the crash notice and the
// diagnostics export wait for it on the main thread.
constexpr int kToolTimeoutMs = 10'000;

struct Listed
{
    qint64 pid = 0;
    QString exe;
    QDateTime when;
};

std::optional<QByteArray> run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(tool);
    process.setArguments(arguments);
    // The pager and colours would wait for a terminal or leave escapes in the text.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SYSTEMD_PAGER"), QString());
    env.insert(QStringLiteral("SYSTEMD_COLORS"), QStringLiteral("0"));
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(kToolTimeoutMs))
        return std::nullopt;
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// `--json=short list`: an array of objects with "time" (microseconds since 1970), "pid" and "exe".
std::optional<QList<Listed>> parseJson(const QByteArray &out)
{
    const json::Parsed doc = json::parse(out);
    if (!doc.ok() || !doc.value.is_array())
        return std::nullopt;
    QList<Listed> listed;
    for (const json::Value &entry : doc.value) {
        Listed item;
        const json::Value &pid = json::member(entry, "pid");
        if (pid.is_number_integer())
            item.pid = pid.get<qint64>();
        item.exe = json::stringOr(entry, "exe");
        const json::Value &time = json::member(entry, "time");
        if (time.is_number_integer())
            item.when = QDateTime::fromMSecsSinceEpoch(time.get<qint64>() / 1000);
        else if (time.is_number() && std::abs(time.get<double>()) < 9.0e18)
            item.when = QDateTime::fromMSecsSinceEpoch(qint64(time.get<double>() / 1000.0));
        else if (time.is_string())
            item.when = QDateTime::fromString(json::text(time), Qt::ISODate);
        if (item.pid > 0 && !item.exe.isEmpty())
            listed.append(item);
    }
    return listed;
}

// `list --no-legend`: "Thu 2024-04-04 08:36:36 CET 89240 1000 1000 SIGSEGV present /usr/bin/x 32.7K",
// for versions without JSON output. The time zone word and the core file column may be missing.
QList<Listed> parseTable(const QByteArray &out)
{
    static const QRegularExpression row(QStringLiteral(
        R"((\d{4}-\d{2}-\d{2}) (\d{2}:\d{2}:\d{2})(?: [^\s\d]\S*)? +(\d+) +\d+ +\d+ +\S+ +(?:\S+ +)?(/\S.*?)(?: +\S+)?$)"));
    QList<Listed> listed;
    for (const QByteArray &line : out.split('\n')) {
        const auto match = row.match(QString::fromUtf8(line).trimmed());
        if (!match.hasMatch())
            continue;
        Listed item;
        item.pid = match.captured(3).toLongLong();
        item.exe = match.captured(4);
        item.when = QDateTime::fromString(
            match.captured(1) + u' ' + match.captured(2), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        listed.append(item);
    }
    return listed;
}

bool isOurs(const QString &exe)
{
    return QFileInfo(exe).fileName().toLower().startsWith(QStringLiteral("mirvo"));
}

QString reportName(const Listed &item)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString base = QFileInfo(item.exe).fileName();
    base.replace(unsafe, QStringLiteral("_"));
    const QString when = item.when.isValid() ? item.when.toUTC().toString(QStringLiteral("yyyy-MM-dd-HHmmss"))
                                             : QStringLiteral("unknown-time");
    return base + u'-' + when + u'-' + QString::number(item.pid) + QStringLiteral(".txt");
}

} // namespace

QList<CrashReport> CrashReports::newest(int limit)
{
    if (limit <= 0)
        return {};
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("coredumpctl"));
    if (tool.isEmpty())
        return {};

    std::optional<QList<Listed>> listed;
    if (const auto json
        = run(tool, { QStringLiteral("--json=short"), QStringLiteral("--no-pager"), QStringLiteral("list") }))
        listed = parseJson(*json);
    if (!listed) {
        // Older versions know no JSON; "no core dumps" ends both forms with an error status.
        const auto table = run(
            tool, { QStringLiteral("--no-pager"), QStringLiteral("--no-legend"), QStringLiteral("list") });
        if (!table)
            return {};
        listed = parseTable(*table);
    }

    // The tool lists oldest first: reversed, equal times keep the later entry ahead.
    QList<Listed> ours;
    for (auto it = listed->crbegin(); it != listed->crend(); ++it)
        if (isOurs(it->exe))
            ours.append(*it);
    std::stable_sort(ours.begin(), ours.end(), [](const Listed &a, const Listed &b) {
        const qint64 ta = a.when.isValid() ? a.when.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        const qint64 tb = b.when.isValid() ? b.when.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        return ta > tb;
    });

    // A report the tool cannot tell is left out, not replaced by an older one.
    QList<CrashReport> reports;
    for (const Listed &item : ours.mid(0, limit)) {
        const auto info
            = run(tool, { QStringLiteral("--no-pager"), QStringLiteral("info"), QString::number(item.pid) });
        if (!info)
            continue;
        reports.append(CrashReport { reportName(item), item.when, QString::fromUtf8(*info) });
    }
    return reports;
}

} // namespace mirvo::platform
