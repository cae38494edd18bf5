#include "mcp/tools/TaskCreateTool.h"

#include "core/config/ConfiguredFolder.h"
#include "core/config/QuorvelError.h"
#include "core/tasks/NoteRewrite.h"
#include "core/tasks/TaskLine.h"
#include "core/text/InertText.h"
#include "core/text/Text.h"
#include "core/vault/Vault.h"
#include "core/vault/VaultBoundary.h"
#include "mcp/MCPVault.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <filesystem>
#include <system_error>
#include <utility>

namespace mirvo {

namespace {

// The argument's word and the priority it stands for, in the order the schema lists them.
const QList<std::pair<QString, TaskPriority>> &prioritaeten()
{
    static const QList<std::pair<QString, TaskPriority>> names {
        { QStringLiteral("high"), TaskPriority::high },
        { QStringLiteral("highest"), TaskPriority::highest },
        { QStringLiteral("low"), TaskPriority::low },
        { QStringLiteral("lowest"), TaskPriority::lowest },
        { QStringLiteral("medium"), TaskPriority::medium },
    };
    return names;
}

JSONValue prioritySchema()
{
    JSONValue::Array names;
    for (const auto &[name, priority] : prioritaeten())
        names.append(name);
    return JSONValue::Object {
        { QStringLiteral("type"), "string" },
        { QStringLiteral("description"), QStringLiteral("Priorität (optional).") },
        { QStringLiteral("enum"), names },
    };
}

// Whole-string matches only: a trailing line break must not slip a second line into the note.
bool matchesWhole(const QRegularExpression &pattern, const QString &text)
{
    return pattern.match(text).hasMatch();
}

std::optional<QString> optionalString(const QString *value)
{
    return value ? std::optional(*value) : std::nullopt;
}

// Switching task creation off in the settings must stop the running server at once, so the file
// is read again on every call; only the switch is taken from it. Nothing is printed.
bool switchedOn()
{
    const auto current = Config::read();
    return current && QFileInfo(current->vaultPath).isDir() && current->mcpTaskCreate == true;
}

void createFolder(const QString &folder)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(folder.toStdString()), ec);
    if (ec)
        throw QuorvelError(QString::fromStdString(ec.message()));
}

} // namespace

TaskCreateTool::TaskCreateTool(const Config &config)
    : MCPToolRecord(config, QStringLiteral("task_create"),
        QStringLiteral(
            "Legt eine neue Aufgabe in Mirvo an (Notiz „Assistant Inbox“ im Aufgabenordner). Nur "
            "anlegen — vorhandene Aufgaben lassen sich damit weder ändern noch löschen. Mit Datum "
            "erscheint sie in Mirvo an diesem Tag, ohne Datum in der Inbox. Den Kalendertermin legt "
            "Mirvo selbst an, nicht dieses Werkzeug."),
        objectSchema(
            {
                { QStringLiteral("title"),
                    property("string", QStringLiteral("Was zu tun ist, eine Zeile.")) },
                { QStringLiteral("date"),
                    property("string", QStringLiteral("Fälligkeit als JJJJ-MM-TT (optional).")) },
                { QStringLiteral("start"),
                    property("string", QStringLiteral("Beginn HH:mm, nur mit Datum (optional).")) },
                { QStringLiteral("end"),
                    property("string", QStringLiteral("Ende HH:mm, nur mit Beginn (optional).")) },
                { QStringLiteral("priority"), prioritySchema() },
                { QStringLiteral("vault"),
                    property("string",
                        QStringLiteral("Name eines Vaults aus `vault_info`. Ohne Angabe der erste.")) },
            },
            { QStringLiteral("title") }))
{ }

QString TaskCreateTool::cleanTitle(const QString &title)
{
    // One line: every line break becomes a blank, a CR LF pair one blank; NUL, ESC and the other
    // control characters go. What is left cannot form a marker, nor a date or priority token that
    // would override what the caller asked for.
    const QString text
        = TaskLine::literalTitle(trimBlanks(InertText::withoutMarkers(InertText::oneLine(title))));

    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    for (qsizetype at = graphemes.toNextBoundary(); at >= 0; at = graphemes.toNextBoundary()) {
        if (++count == maxTitleCharacters)
            return text.left(at);
    }
    return text;
}

void TaskCreateTool::pruefe(const std::optional<QString> &datum, const std::optional<QString> &start,
    const std::optional<QString> &ende)
{
    static const QRegularExpression datePattern(QStringLiteral(R"(\A[0-9]{4}-[0-9]{2}-[0-9]{2}\z)"));
    static const QRegularExpression timePattern(QStringLiteral(R"(\A([01][0-9]|2[0-3]):[0-5][0-9]\z)"));

    if (datum
        && (!matchesWhole(datePattern, *datum)
            || !QDate::fromString(*datum, QStringLiteral("yyyy-MM-dd")).isValid()))
        throw QuorvelError(QStringLiteral("Datum „") + *datum + QStringLiteral("“ ist nicht JJJJ-MM-TT."));
    for (const auto *time : { &start, &ende }) {
        if (*time && !matchesWhole(timePattern, **time))
            throw QuorvelError(QStringLiteral("Uhrzeit „") + **time + QStringLiteral("“ ist nicht HH:mm."));
    }
    if (start && !datum)
        throw QuorvelError(QStringLiteral("Beginn nur mit Datum."));
    if (ende && !start)
        throw QuorvelError(QStringLiteral("Ende nur mit Beginn."));
    if (start && ende && !(*start < *ende))
        throw QuorvelError(QStringLiteral("Ende muss nach dem Beginn liegen."));
}

QString TaskCreateTool::call(const JSONValue::Object &arguments)
{
    if (!switchedOn())
        throw QuorvelError(
            QStringLiteral("Aufgaben anlegen ist in Mirvo ausgeschaltet (Einstellungen → Labor)."));

    const QString *rawTitle = stringArgument(arguments, "title");
    const QString title = cleanTitle(rawTitle ? *rawTitle : QString());
    if (title.isEmpty())
        throw QuorvelError(QStringLiteral("Titel fehlt."));
    // A priority emoji anywhere in the line sets the priority, and no look-alike of it stays
    // visible: the caller is asked for the argument instead.
    for (const TaskPriority p : TaskPriority::allCases()) {
        if (p != TaskPriority::none && title.contains(p.emoji()))
            throw QuorvelError(QStringLiteral("Titel enthält das Prioritätszeichen „") + p.emoji()
                + QStringLiteral("“ — die Priorität bitte mit „priority“ angeben."));
    }

    const auto date = optionalString(stringArgument(arguments, "date"));
    const auto start = optionalString(stringArgument(arguments, "start"));
    const auto end = optionalString(stringArgument(arguments, "end"));
    pruefe(date, start, end);

    TaskPriority priority = TaskPriority::none;
    if (const QString *word = stringArgument(arguments, "priority")) {
        const auto &names = prioritaeten();
        const auto it = std::find_if(
            names.cbegin(), names.cend(), [word](const auto &entry) { return entry.first == *word; });
        if (it == names.cend())
            throw QuorvelError(QStringLiteral("Unbekannte Priorität „") + *word + QStringLiteral("“."));
        priority = it->second;
    }

    const QList<MCPVault> vaults = mcpVaults(config(), argument(arguments, "vault"));
    if (vaults.isEmpty())
        throw QuorvelError(QStringLiteral("Kein Vault auf diesem Gerät vorhanden."));
    const MCPVault &vault = vaults.first();

    // A configured folder that would lead out of the vault is read as the vault's root.
    const QString folder = ConfiguredFolder::resolve(vault.root, config().taskFolder, QString());
    const QString file = folder + QStringLiteral("/Assistant Inbox.md");

    TaskLine fields;
    fields.status = TaskStatus::open;
    fields.title = title;
    fields.date = date;
    fields.start = start;
    fields.end = end;
    fields.priority = priority;
    const QString line = fields.captured();

    // The inbox may be a link, or lie in a linked folder, as long as it stays in the vault: written
    // through, a link leading out would change (or create) a file elsewhere.
    if (!VaultBoundary(vault.root).holds(file))
        throw QuorvelError(
            QStringLiteral("Pfad liegt außerhalb des Vaults: ") + Vault(vault.root).relativePath(file));
    createFolder(folder);
    const auto written = NoteRewrite::apply(file, [&line](const std::optional<QString> &text) {
        return std::optional(insertTaskLine(line, text.value_or(QStringLiteral("# Assistant Inbox\n\n"))));
    });
    if (!written.written)
        throw QuorvelError(written.error.value_or(QStringLiteral("Assistant Inbox.md")));

    const JSONValue::Object result {
        { QStringLiteral("created"), line },
        { QStringLiteral("note"), Vault(vault.root).relativePath(file) },
        { QStringLiteral("vault"), vault.name },
    };
    return JSONValue(result).prettyPrinted();
}

} // namespace mirvo
