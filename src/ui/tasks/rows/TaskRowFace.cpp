#include "ui/tasks/rows/TaskRowFace.h"

#include "ui/planning/EventPreviewText.h"
#include "ui/tasks/LaneStyle.h"
#include "ui/tasks/TaskDatePill.h"

#include <QDir>
#include <QFileInfo>

namespace mirvo {

TaskRowFace TaskRowFace::of(AppState &state, const VaultTask &task, bool showsSource, QDate today)
{
    TaskRowFace face;
    face.title = task.displayTitle();
    face.muted = !task.isOpen();
    face.status = task.status;
    face.statusSymbol = LaneStyle::symbol(task.status);
    if (task.status != TaskStatus::open)
        face.laneTitle = LaneStyle::title(state, task.status);
    if (task.priority != TaskPriority::none) {
        const EventPreviewText::PriorityLook look = EventPreviewText::priorityLook(task.priority);
        face.prioritySymbol = look.symbol.value_or(QString());
        if (task.priority != TaskPriority::lowest)
            face.priorityColor = look.symbolColor;
    }
    if (task.date) {
        const TaskDatePill::Description described = TaskDatePill::describe(*task.date, today);
        face.hasPill = true;
        face.pillLabel = described.label;
        face.overdue = described.overdue;
        face.pillTime = TaskDatePill::timeText(task.start, task.end);
    } else {
        face.bareTime = TaskDatePill::timeText(task.start, task.end);
    }
    if (showsSource)
        std::tie(face.sourceName, face.sourceSymbol) = source(task);
    face.hasCalendarMark = task.eventID.has_value();
    face.day = today;
    return face;
}

std::pair<QString, QString> TaskRowFace::source(const VaultTask &task)
{
    const QFileInfo file(task.file);
    if (task.source == VaultTask::Source::frontmatter)
        return { file.dir().dirName(), QStringLiteral("doc.text") };
    return { file.completeBaseName(),
        task.linkedNoteName() ? QStringLiteral("doc.text") : QStringLiteral("doc") };
}

} // namespace mirvo
