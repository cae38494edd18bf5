#include "mcp/tools/TasksListTool.h"

#include "core/config/QuorvelError.h"
#include "core/vault/Vault.h"
#include "mcp/JSONStreamWriter.h"
#include "mcp/MCPVault.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace mirvo {

namespace {

JSONValue filterSchema()
{
    JSONValue::Array names;
    for (const QString &name : TasksListTool::filters())
        names.append(name);
    return JSONValue::Object {
        { QStringLiteral("type"), "string" },
        { QStringLiteral("enum"), names },
        { QStringLiteral("description"), QStringLiteral("Welche Aufgaben (Standard „open“).") },
    };
}

// In the order of TasksListTool::filters().
enum class Filter { today, overdue, inbox, open, all };

bool admitted(const VaultTask &task, Filter filter, const QString &today)
{
    if (filter == Filter::all)
        return true;
    if (!task.isOpen())
        return false;
    switch (filter) {
    case Filter::today:
        return task.date && *task.date == today;
    case Filter::overdue:
        return task.date && *task.date < today;
    case Filter::inbox:
        return !task.date;
    case Filter::open:
    case Filter::all:
        break;
    }
    return true;
}

} // namespace

TasksListTool::TasksListTool(const Config &config, std::function<QDate()> today)
    : MCPToolRecord(config, QStringLiteral("tasks_list"),
        QStringLiteral("Listet die Aufgaben aus den Notizen. Filter: „today\" (heute fällig), „overdue\" "
                       "(überfällig), „inbox\" (offen ohne Datum), „open\" (alle offenen), „all\" (auch "
                       "erledigte und abgebrochene). Ohne Angabe „open\". Gezählt wird wie in der App: offen "
                       "heißt weder erledigt noch abgebrochen, und Notizen mit „aufgaben: nein\" im "
                       "Frontmatter liefern nichts."),
        objectSchema({ { QStringLiteral("filter"), filterSchema() },
            { QStringLiteral("vault"),
                property(
                    "string", QStringLiteral("Name eines Vaults aus `vault_info`. Ohne Angabe alle.")) } }))
    , m_today(std::move(today))
{ }

const QStringList &TasksListTool::filters()
{
    static const QStringList names { QStringLiteral("today"), QStringLiteral("overdue"),
        QStringLiteral("inbox"), QStringLiteral("open"), QStringLiteral("all") };
    return names;
}

QString TasksListTool::call(const JSONValue::Object &arguments)
{
    return QString::fromUtf8(callUtf8(arguments));
}

QByteArray TasksListTool::callUtf8(const JSONValue::Object &arguments)
{
    const QString *given = stringArgument(arguments, "filter");
    const QString filter = given ? *given : QStringLiteral("open");
    const qsizetype filterIndex = filters().indexOf(filter);
    if (filterIndex < 0)
        throw QuorvelError(QStringLiteral("Unbekannter Filter „") + filter + QStringLiteral("“. Erlaubt: ")
            + filters().join(QStringLiteral(", ")));

    const QList<MCPVault> vaults = mcpVaults(config(), argument(arguments, "vault"));
    const QString today = m_today().toString(QStringLiteral("yyyy-MM-dd"));

    // The reply is written as it goes, in the layout of a pretty-printed value with sorted keys
    // ("count", "filter", "tasks", "today"); every vault's index is kept until the count is known.
    QList<VaultIndex> indexes;
    QList<QList<const VaultTask *>> kept;
    indexes.reserve(vaults.size());
    qsizetype count = 0;
    for (const MCPVault &vault : vaults) {
        const VaultIndex &index = indexes.emplaceBack(Vault(vault.root).buildIndex());
        QSet<QString> silenced;
        for (const NoteMeta &note : index.notes) {
            if (!note.tasksEnabled)
                silenced.insert(note.url);
        }
        QList<const VaultTask *> &tasks = kept.emplaceBack();
        for (const VaultTask &task : index.tasks) {
            if (admitted(task, Filter(filterIndex), today)
                && (silenced.isEmpty() || !silenced.contains(task.file)))
                tasks.append(&task);
        }
        // Undated tasks after every dated one; within a day those without a start come first.
        static const QString undated = QStringLiteral("9999");
        static const QString noStart;
        std::stable_sort(tasks.begin(), tasks.end(), [](const VaultTask *a, const VaultTask *b) {
            const QString &da = a->date ? *a->date : undated;
            const QString &db = b->date ? *b->date : undated;
            if (const int byDate = da.compare(db); byDate != 0)
                return byDate < 0;
            return (a->start ? *a->start : noStart) < (b->start ? *b->start : noStart);
        });
        count += tasks.size();
    }

    QByteArray text;
    // About what a task object takes, so that a long list is not copied as it grows.
    text.reserve(256 + count * 300);
    JSONStreamWriter out(2, text);
    out.beginObject();
    out.key(QLatin1StringView("count"));
    out.integer(count);
    out.key(QLatin1StringView("filter"));
    out.string(filter);
    out.key(QLatin1StringView("tasks"));
    out.beginArray();
    for (qsizetype i = 0; i < vaults.size(); ++i) {
        // A note's path is worked out once for all its tasks.
        QHash<QString, QString> notes;
        for (const VaultTask *task : kept[i]) {
            auto note = notes.find(task->file);
            if (note == notes.end())
                note = notes.insert(task->file, relativePath(task->file, vaults[i]));
            writeTask(out, *task, vaults[i], *note);
        }
    }
    out.endArray();
    out.key(QLatin1StringView("today"));
    out.string(today);
    out.endObject();
    return text;
}

} // namespace mirvo
