#pragma once

#include "core/config/Config.h"
#include "core/tasks/VaultTask.h"
#include "mcp/JSONStreamWriter.h"
#include "mcp/JSONValue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace mirvo {

// How long a vault folder may take to answer before a tool call passes it over.
inline constexpr double kVaultTimeoutSeconds = 2.0;

// One vault as the tools see it on one call. Never stored: every call decides its vaults anew.
struct MCPVault
{
    QString name;
    QString root; // absolute folder path, "~" expanded, symbolic links not resolved

    bool operator==(const MCPVault &) const = default;
};

// The vaults a tool call works on, never empty: the configured vaults whose folders answer, or
// the one the "vault" argument names (a non-empty string, compared ignoring case). Throws
// QuorvelError when none answers or the name matches none of those that do.
QList<MCPVault> mcpVaults(const Config &config, const JSONValue *argument);

// The task object the assistant reads.
JSONValue describe(const VaultTask &task, const MCPVault &vault);
// The same with the note's relative path already worked out, for the many tasks of one note.
JSONValue describe(const VaultTask &task, const MCPVault &vault, const QString &note);
// The texts that task objects of one vault repeat, each written as a JSON string once, for writers
// of `form`.
struct TaskObjectTexts
{
    explicit TaskObjectTexts(
        const MCPVault &vault, JSONStreamWriter::Form form = JSONStreamWriter::Form::text);

    QByteArray vault;
    std::array<QByteArray, TaskStatus::allCases().size()> statuses; // by TaskStatus::Value
    std::array<QByteArray, TaskPriority::allCases().size()> priorities; // by raw value
};
// The object of describe() written straight into a reply, byte for byte the same; `note` is the
// note's path below the vault as a JSON string.
void writeTask(
    JSONStreamWriter &out, const VaultTask &task, const TaskObjectTexts &texts, QByteArrayView note);

// Where a note path sent by an assistant leads: below the vault folder, with ".", ".." and every
// symbolic link followed (VaultBoundary::followed()). With `addMarkdownExtension`, a path that names
// nothing and does not end in ".md" is tried with ".md" appended. Nothing when that is no note an
// assistant may see: outside the vault folder (a link pointing out included), below a hidden or
// tool folder, another extension, or a path holding a NUL. A folder, the vault's own included, and
// a name without any extension lie inside and are given back, though they name no note; whether
// the note exists is not asked either: isNoteFile() tells.
std::optional<QString> notePath(const MCPVault &vault, const QString &path, bool addMarkdownExtension);
// Whether a path that notePath() gave back names a Markdown file that is there.
bool isNoteFile(const QString &file);

// The whole file decoded as UTF-8; nothing when it cannot be read (a folder included) or is not
// UTF-8.
std::optional<QString> readUtf8(const QString &file);

// The file's path below the vault folder, or its full path when it lies outside. Paths are
// cleaned of "." and ".." but symbolic links are not followed.
QString relativePath(const QString &file, const MCPVault &vault);
// The same for the many files of one vault, the folder's part worked out once.
class RelativePaths
{
public:
    explicit RelativePaths(const MCPVault &vault);
    QString operator()(const QString &file) const;

private:
    QString m_root; // cleaned
};

} // namespace mirvo
