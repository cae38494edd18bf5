#pragma once

#include "core/tasks/TaskPriority.h"
#include "core/tasks/TaskStatus.h"

#include <QRegularExpression>
#include <QString>

#include <optional>

namespace mirvo {

// One task: a checkbox line of a note, or a whole task note.
struct VaultTask
{
    enum class Source { line, frontmatter };

    QString file; // absolute path of the note
    int lineIndex = 0; // 0-based; -1 for a task note
    QString rawLine; // the line exactly as read; empty for a task note
    QString indent;
    TaskStatus status;
    TaskPriority priority;
    QString title; // never empty
    std::optional<QString> date; // "yyyy-MM-dd" as written
    std::optional<QString> start; // as written, "9:00" or "09:00"
    std::optional<QString> end;
    std::optional<QString> eventID;
    Source source = Source::line;

    // The file path, "#" and the line index; "#fm" for a task note.
    QString id() const;
    bool isOpen() const { return status.isOpen(); }
    // The note the title links to, only when the title begins with a wikilink.
    std::optional<QString> linkedNoteName() const { return linkedNoteName(title); }
    static std::optional<QString> linkedNoteName(const QString &title);
    // The title with aliased wikilinks shown as their alias and plain ones as their target.
    QString displayTitle() const;
    static QString displayTitle(const QString &title);

    // "[[target]]" or "[[target#heading]]"; group 1 is the target.
    static const QRegularExpression &wikilinkPlainRE();
    // "[[target|alias]]"; group 1 is the alias.
    static const QRegularExpression &wikilinkAliasRE();

    bool operator==(const VaultTask &o) const
    {
        return file == o.file && lineIndex == o.lineIndex && rawLine == o.rawLine && indent == o.indent
            && status == o.status && priority == o.priority && title == o.title && date == o.date
            && start == o.start && end == o.end && eventID == o.eventID && source == o.source;
    }
};

} // namespace mirvo
