#pragma once

#include "core/tasks/TaskStatus.h"
#include "core/text/TextRange.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirvo {

// The text side of the editor's task marks, speaker labels and event markers: which character a
// click or a menu changes and into what, worked out on plain text so that the view only applies it.
class TaskMarks
{
public:
    TaskMarks() = delete;

    // The status mark of a task line and where its prefix ends (after the closing bracket),
    // both relative to the line.
    struct Box
    {
        TextRange mark;
        qsizetype prefixEnd = 0;
    };
    static std::optional<Box> box(const QString &line);

    // What a click on the box writes: a done or cancelled task opens, any other is done.
    static QString cycled(const QString &mark);
    // The mark each status writes, by its menu tag (0 open … 4 cancelled); none outside 0…4.
    static std::optional<QString> markForTag(int tag);
    // The menu titles in tag order (English keys).
    static QStringList statusTitles();

    // The bold speaker label a line starts with ("**Anna:**" gives "Anna").
    static std::optional<QString> speakerLabel(const QString &line);
    // Whether a label may be renamed from the menu: the generic "Sprecher N" or one of the note's
    // attendees, exactly.
    static bool renamable(const QString &label, const QStringList &attendees);
    // Every line-start occurrence of exactly this label, in text order.
    static QList<TextRange> speakerLabelRanges(const QString &text, const QString &label);

    // The characters to remove to drop the first event marker of the line holding `index`
    // (clamped to the text), with the blank before it when the marker does not start the line.
    static std::optional<TextRange> eventMarkerRemoval(const QString &text, qsizetype index);
    // The event identifier of the first event marker in a line.
    static std::optional<QString> eventID(const QString &line);
    // The event key of the first event-note marker in a text.
    static std::optional<QString> eventNoteKey(const QString &text);

    // The range of the line holding `index` (clamped to the last character), without its line
    // break; none for an empty text.
    static std::optional<TextRange> lineAround(const QString &text, qsizetype index);
};

} // namespace mirvo
