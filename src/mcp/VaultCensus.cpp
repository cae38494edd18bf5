/*
 * Counts a vault's Markdown notes and gathers their tasks in one pass over the files VaultFiles
 * lists. Each note passes a chain of checks, and one that fails still counts as a note but gives
 * no tasks.
 */
#include "mcp/VaultCensus.h"

#include "core/tasks/TaskFrontmatter.h"
#include "core/tasks/TaskParser.h"
#include "core/vault/NoteFrontmatter.h"
#include "mcp/VaultFiles.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace mirvo {

namespace {

// Notes in these folders at the vault root are kept out of the task lists.
bool inExcludedFolder(const QString &root, const QString &file)
{
    // Relative to the root, so "Archiv/a.md" is excluded while "Projekte/Archiv/a.md" is not; the
    // match is case-sensitive.
    const QString relative = QDir(root).relativeFilePath(file);
    return relative.startsWith(u"Archiv/") || relative.startsWith(u"Templates/");
}

} // namespace

VaultCensus VaultCensus::of(const QString &root)
{
    VaultCensus census;
    for (const QString &file : VaultFiles::markdownFiles(root)) {
        ++census.notes;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(f.readAll());
        // The decoder reports an error only after decoding, so this test must follow the read.
        if (decoder.hasError() || inExcludedFolder(root, file) || NoteFrontmatter::tasksSwitchedOff(text))
            continue;
        // A note can be a task itself and also hold task lines; both are added.
        if (auto task = TaskFrontmatter::task(text, file))
            census.tasks << *task;
        const QStringList lines = text.split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (auto task = TaskParser::parse(lines[i], file, i))
                census.tasks << *task;
        }
    }
    return census;
}

} // namespace mirvo
