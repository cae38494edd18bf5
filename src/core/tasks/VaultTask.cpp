/*
 * Derives a task's id, the note it links to and its readable title from the stored fields. The two
 * link expressions are compiled once on first use and shared by the title functions.
 */
#include "core/tasks/VaultTask.h"

#include "core/text/Regex.h"
#include "core/text/Text.h"

namespace mirvo {

const QRegularExpression &VaultTask::wikilinkPlainRE()
{
    static const QRegularExpression re = icuRegex(QStringLiteral("\\[\\[([^\\]|#]+)(?:#[^\\]]*)?\\]\\]"));
    return re;
}

const QRegularExpression &VaultTask::wikilinkAliasRE()
{
    static const QRegularExpression re = icuRegex(QStringLiteral("\\[\\[[^\\]|]+\\|([^\\]]+)\\]\\]"));
    return re;
}

QString VaultTask::id() const
{
    if (source == Source::frontmatter)
        return file + QStringLiteral("#fm");
    // The id holds the line index, so it changes when lines are added above the task.
    return file + u'#' + QString::number(lineIndex);
}

std::optional<QString> VaultTask::linkedNoteName(const QString &title)
{
    QRegularExpressionMatch m = wikilinkPlainRE().match(title);
    if (!m.hasMatch())
        m = wikilinkAliasRE().match(title);
    if (!m.hasMatch() || m.capturedStart(0) != 0)
        return std::nullopt;
    QString inner = m.captured(0).mid(2);
    inner.chop(2);
    // Cuts at the first "|" or "#": "Note#Part|Alias" leaves "Note".
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == u'|' || inner[i] == u'#') {
            inner.truncate(i);
            break;
        }
    }
    return trimBlanks(inner);
}

QString VaultTask::displayTitle(const QString &title)
{
    QString t = title;
    // Aliases go first: the plain expression also matches "[[Note#Part|Alias]]" and would show
    // "Note" instead of "Alias".
    t.replace(wikilinkAliasRE(), QStringLiteral("\\1"));
    t.replace(wikilinkPlainRE(), QStringLiteral("\\1"));
    return t;
}

QString VaultTask::displayTitle() const
{
    return displayTitle(title);
}

} // namespace mirvo
