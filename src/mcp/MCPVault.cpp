#include "mcp/MCPVault.h"

#include "core/config/QuorvelError.h"
#include "core/config/VaultConfig.h"
#include "core/text/Text.h"
#include "core/vault/Vault.h"
#include "core/vault/VaultBoundary.h"
#include "mcp/JSONStreamWriter.h"
#include "platform/files/Files.h"

#include <QDir>
#include <QFileInfo>

namespace mirvo {

namespace {

QString standardized(const QString &path)
{
    // Paths from listings are absolute already; asking the file system would cost more than the
    // rest of describing a task. Even asking whether a path is absolute builds a file info, which
    // a leading slash answers for the many paths of a long list.
    const bool absolute = path.startsWith(u'/') || QDir::isAbsolutePath(path);
    return QDir::cleanPath(absolute ? path : QFileInfo(path).absoluteFilePath());
}

bool isMarkdown(const QString &file)
{
    return QFileInfo(file).suffix().compare(u"md", Qt::CaseInsensitive) == 0;
}

} // namespace

QList<MCPVault> mcpVaults(const Config &config, const JSONValue *argument)
{
    QList<MCPVault> kept;
    for (const VaultConfig &v : config.resolvedVaults()) {
        MCPVault vault { v.name, QFileInfo(expandTilde(v.path)).absoluteFilePath() };
        if (Vault::isReachableDirectory(vault.root, kVaultTimeoutSeconds))
            kept << vault;
    }

    const QString *wanted = argument ? argument->asString() : nullptr;
    if (wanted && !wanted->isEmpty()) {
        QStringList names;
        for (const MCPVault &vault : kept) {
            if (vault.name.compare(*wanted, Qt::CaseInsensitive) == 0)
                return { vault };
            names << vault.name;
        }
        throw QuorvelError(QStringLiteral("Vault „") + *wanted
            + QStringLiteral("“ gibt es nicht. Vorhanden: ") + names.join(QStringLiteral(", ")));
    }
    if (kept.isEmpty())
        throw QuorvelError(QStringLiteral("Kein Vault auf diesem Gerät vorhanden."));
    return kept;
}

JSONValue describe(const VaultTask &task, const MCPVault &vault)
{
    return describe(task, vault, relativePath(task.file, vault));
}

JSONValue describe(const VaultTask &task, const MCPVault &vault, const QString &note)
{
    const bool isNote = task.source == VaultTask::Source::frontmatter;
    JSONValue::Object o {
        { QStringLiteral("title"), task.title },
        { QStringLiteral("status"), task.status.rawValue() },
        { QStringLiteral("priority"), task.priority.displayName() },
        { QStringLiteral("note"), note },
        { QStringLiteral("line"), isNote ? 0 : task.lineIndex + 1 },
        { QStringLiteral("isNote"), isNote },
        { QStringLiteral("vault"), vault.name },
    };
    if (task.date)
        o.insert(QStringLiteral("date"), *task.date);
    if (task.start)
        o.insert(QStringLiteral("start"), *task.start);
    if (task.end)
        o.insert(QStringLiteral("end"), *task.end);
    o.insert(QStringLiteral("scheduledInCalendar"), task.eventID.has_value());
    return o;
}

TaskObjectTexts::TaskObjectTexts(const MCPVault &v, JSONStreamWriter::Form form)
    : vault(JSONStreamWriter::jsonString(v.name, form))
{
    for (const TaskStatus status : TaskStatus::allCases())
        statuses[size_t(TaskStatus::Value(status))] = JSONStreamWriter::jsonString(status.rawValue(), form);
    for (const TaskPriority priority : TaskPriority::allCases())
        priorities[size_t(priority.rawValue())] = JSONStreamWriter::jsonString(priority.displayName(), form);
}

void writeTask(
    JSONStreamWriter &out, const VaultTask &task, const TaskObjectTexts &texts, QByteArrayView note)
{
    // The members of describe() in the order of their keys.
    const bool isNote = task.source == VaultTask::Source::frontmatter;
    out.beginObject();
    if (task.date) {
        out.key(QLatin1StringView("date"));
        out.string(*task.date);
    }
    if (task.end) {
        out.key(QLatin1StringView("end"));
        out.string(*task.end);
    }
    out.key(QLatin1StringView("isNote"));
    out.boolean(isNote);
    out.key(QLatin1StringView("line"));
    out.integer(isNote ? 0 : task.lineIndex + 1);
    out.key(QLatin1StringView("note"));
    out.raw(note);
    out.key(QLatin1StringView("priority"));
    out.raw(texts.priorities[size_t(task.priority.rawValue())]);
    out.key(QLatin1StringView("scheduledInCalendar"));
    out.boolean(task.eventID.has_value());
    if (task.start) {
        out.key(QLatin1StringView("start"));
        out.string(*task.start);
    }
    out.key(QLatin1StringView("status"));
    out.raw(texts.statuses[size_t(TaskStatus::Value(task.status))]);
    out.key(QLatin1StringView("title"));
    out.string(task.title);
    out.key(QLatin1StringView("vault"));
    out.raw(texts.vault);
    out.endObject();
}

std::optional<QString> notePath(const MCPVault &vault, const QString &path, bool addMarkdownExtension)
{
    // A NUL would cut the path short in the file system and name a different file.
    if (path.contains(QChar(0)))
        return std::nullopt;

    const VaultBoundary boundary(vault.root);
    QString candidate = VaultBoundary::followed(vault.root + u'/' + path);
    if (addMarkdownExtension && !QFileInfo::exists(candidate) && !isMarkdown(candidate))
        candidate = VaultBoundary::followed(candidate + QStringLiteral(".md"));
    if (!boundary.holdsFollowed(candidate))
        return std::nullopt;

    // Only notes are shown: never the repository, plug-in settings or other hidden files.
    const QString &root = boundary.root();
    const qsizetype below = root.endsWith(u'/') ? root.size() : root.size() + 1;
    for (const QString &part : candidate.mid(below).split(u'/', Qt::SkipEmptyParts)) {
        if (part.startsWith(u'.') || Vault::skipDirs().contains(part))
            return std::nullopt;
    }
    // A file of another kind is never shown. A folder or a name without any extension is merely
    // no note, which the caller says as such.
    const QFileInfo info(candidate);
    if (!isMarkdown(candidate) && !info.suffix().isEmpty() && !info.isDir())
        return std::nullopt;
    return candidate;
}

bool isNoteFile(const QString &file)
{
    return isMarkdown(file) && QFileInfo(file).isFile();
}

std::optional<QString> readUtf8(const QString &file)
{
    const auto contents = platform::Files::read(file);
    if (!contents)
        return std::nullopt;
    return decodeUtf8Strictly(contents->bytes);
}

QString relativePath(const QString &file, const MCPVault &vault)
{
    return RelativePaths(vault)(file);
}

RelativePaths::RelativePaths(const MCPVault &vault)
    : m_root(standardized(vault.root))
{ }

QString RelativePaths::operator()(const QString &file) const
{
    // Each path cleaned once: cleaning a clean path again changes nothing.
    return Vault::relativePath(m_root, standardized(file));
}

} // namespace mirvo
