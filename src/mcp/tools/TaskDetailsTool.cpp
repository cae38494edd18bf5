/*
 * Answers for a single task, found either at a line of a note or as the note itself. The call
 * checks its arguments, loads the note's text once from the first suitable vault, and then
 * branches on the line number: above 0 it parses that line, at 0 it reads the frontmatter. Both
 * branches start from the shared description of the task and add a context list to it. Failures at
 * any step are thrown as QuorvelError.
 */
#include "mcp/tools/TaskDetailsTool.h"

#include "core/config/QuorvelError.h"
#include "core/tasks/TaskFrontmatter.h"
#include "core/tasks/TaskParser.h"
#include "core/text/NoteFrontmatter.h"
#include "core/text/Text.h"
#include "mcp/MCPVault.h"

#include <cmath>
#include <limits>

namespace mirvo {

namespace {

// The line argument: integers as they are, other numbers cut toward zero, anything else 0. A
// number too large for an integer stands for a line far beyond any note's end.
qint64 lineArgument(const JSONValue *value)
{
    if (!value)
        return 0;
    if (const auto n = value->asInt())
        return *n;
    if (const auto d = value->asDouble()) {
        // 2.9 becomes 2 and -1.5 becomes -1, which the call refuses; -0.5 becomes 0 and so asks
        // for the task note.
        const double cut = std::trunc(*d);
        // Just below the largest qint64, about 9.22e18. Converting a double outside the integer's
        // range is undefined in C++, so such values are replaced by the extremes before the cast.
        constexpr double limit = 9.0e18;
        if (cut >= limit)
            return std::numeric_limits<qint64>::max();
        if (cut <= -limit)
            return std::numeric_limits<qint64>::min();
        return qint64(cut);
    }
    return 0;
}

JSONValue contextEntry(qint64 number, const QString &text, bool isTask)
{
    return JSONValue::Object {
        { QStringLiteral("line"), number },
        { QStringLiteral("text"), text },
        { QStringLiteral("isTask"), isTask },
    };
}

// The note's text travels with its vault and file, so the details are worked out from the same
// contents that proved readable.
struct FoundNote
{
    MCPVault vault;
    QString file;
    QString text;
};

// The first chosen vault that holds the note as a readable UTF-8 file.
FoundNote findNote(const QList<MCPVault> &vaults, const QString &note)
{
    for (const MCPVault &vault : vaults) {
        const auto file = notePath(vault, note, false);
        // A refused path stops the search at once; the remaining vaults are not tried.
        if (!file)
            throw QuorvelError(QStringLiteral("Pfad liegt außerhalb des Vaults: ") + note);
        if (!isNoteFile(*file))
            continue;
        // An unreadable file is passed over like a missing one, so a note unreadable in all chosen
        // vaults is reported as not found.
        if (auto text = readUtf8(*file))
            return { vault, *file, std::move(*text) };
    }
    throw QuorvelError(QStringLiteral("Notiz nicht gefunden: ") + note);
}

// Needs a number of at least 1, which the call ensures by coming here only for lines above 0.
JSONValue::Object taskLineDetails(const FoundNote &found, qint64 number)
{
    const QStringList lines = found.text.split(u'\n');
    const qint64 n = lines.size();
    // This check must come before the narrowing to int and the list access below. A number clamped
    // to the largest qint64 ends here too. Text that ends in a line break counts an empty last
    // line: "a\nb\n" has 3.
    if (n < number)
        throw QuorvelError(QStringLiteral("Notiz hat nur ") + QString::number(n)
            + QStringLiteral(" Zeilen, Zeile ") + QString::number(number)
            + QStringLiteral(" gibt es nicht."));
    const int index = int(number - 1);
    const auto task = TaskParser::parse(lines[index], found.file, index);
    if (!task)
        throw QuorvelError(QStringLiteral("In Zeile ") + QString::number(number)
            + QStringLiteral(" steht keine Aufgabe: „") + trimBlanks(lines[index]) + QStringLiteral("“"));

    JSONValue::Array context;
    const int last = int(std::min<qint64>(index + TaskDetailsTool::contextAfter, n - 1));
    for (int i = std::max(index - TaskDetailsTool::contextBefore, 0); i <= last; ++i)
        context.append(contextEntry(i + 1, lines[i], i == index));
    // The object is copied out within this statement because the value it belongs to is a
    // temporary; the copy can then take the context.
    JSONValue::Object result = *describe(*task, found.vault).asObject();
    result.insert(QStringLiteral("context"), context);
    return result;
}

// Treats the whole note as the task; the path as the caller gave it serves just for the error
// message.
JSONValue::Object taskNoteDetails(const FoundNote &found, const QString &note)
{
    const auto task = TaskFrontmatter::task(found.text, found.file);
    if (!task)
        throw QuorvelError(QStringLiteral("„") + note
            + QStringLiteral("“ ist keine Aufgaben-Notiz (kein `typ: aufgabe`) — für eine Zeilen-Aufgabe "
                             "`line` angeben."));

    const QStringList body = NoteFrontmatter::stripped(found.text).split(u'\n');
    JSONValue::Array context;
    // Numbers count from the start of the stripped body, not of the file, so they are no line
    // arguments for another call. No entry is marked as the task, since the task is the note
    // itself. A body of 40 lines gives 1 to 12.
    for (int i = 0; i < std::min<qsizetype>(body.size(), TaskDetailsTool::noteContextLines); ++i)
        context.append(contextEntry(i + 1, body[i], false));
    JSONValue::Object result = *describe(*task, found.vault).asObject();
    result.insert(QStringLiteral("context"), context);
    // Read from the full text, as the body above has lost its frontmatter. A missing value leaves
    // its key out of the reply.
    if (const auto created = NoteFrontmatter::value(QStringLiteral("angelegt"), found.text))
        result.insert(QStringLiteral("created"), *created);
    if (const auto completed = NoteFrontmatter::value(QStringLiteral("erledigt"), found.text))
        result.insert(QStringLiteral("completed"), *completed);
    return result;
}

} // namespace

TaskDetailsTool::TaskDetailsTool(const Config &config)
    : MCPToolRecord(config, QStringLiteral("task_details"),
        QStringLiteral("Details zu einer Aufgabe: Status, Priorität, Datum, Uhrzeit, ob ein Termin dazu im "
                       "Kalender steht, und Kontext aus der Notiz. `note` und `line` kommen aus `tasks_list` "
                       "oder `vault_search`. Ohne `line` (oder line 0) ist die Notiz selbst die Aufgabe "
                       "(Frontmatter `typ: aufgabe`); Kontext ist dann der Anfang des Textes."),
        objectSchema(
            { { QStringLiteral("note"),
                  property("string",
                      QStringLiteral("Notizpfad relativ zur Vault-Wurzel (wie von tasks_list geliefert).")) },
                { QStringLiteral("line"),
                    property("integer",
                        QStringLiteral("Zeilennummer der Aufgabe, 1-basiert (wie von tasks_list geliefert). "
                                       "Weglassen oder 0 für eine Aufgaben-Notiz.")) },
                { QStringLiteral("vault"),
                    property("string",
                        QStringLiteral("Name eines Vaults aus `vault_info`. Ohne Angabe wird in allen "
                                       "gesucht.")) } },
            { QStringLiteral("note") }))
{ }

QString TaskDetailsTool::call(const JSONValue::Object &arguments)
{
    const QString *note = stringArgument(arguments, "note");
    if (!note || note->isEmpty())
        throw QuorvelError(QStringLiteral("Parameter „note“ fehlt."));
    const qint64 line = lineArgument(argument(arguments, "line"));
    // Checked before the vaults are searched; from here on the line is 0 or more, which the choice
    // between the two kinds of task relies on.
    if (line < 0)
        throw QuorvelError(QStringLiteral("Parameter „line“ ist kleiner als 0."));

    const FoundNote found = findNote(mcpVaults(config(), argument(arguments, "vault")), *note);
    const JSONValue::Object result = line > 0 ? taskLineDetails(found, line) : taskNoteDetails(found, *note);
    return JSONValue(result).prettyPrinted();
}

} // namespace mirvo
