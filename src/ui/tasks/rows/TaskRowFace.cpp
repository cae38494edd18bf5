#include "ui/tasks/rows/TaskRowFace.h"

#include "core/i18n/Localization.h"
#include "ui/tasks/LaneStyle.h"
#include "ui/tasks/PriorityLook.h"
#include "ui/tasks/TaskDatePill.h"
#include "ui/tasks/rows/TaskRowLayout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>

namespace mirvo {

namespace {

// Most words recur across a list's titles, so each is shaped once per font (the width cache).
void measureTitle(TaskRowFace &face)
{
    TaskRowLayout::Font &font = TaskRowLayout::titleFont(face.muted);
    const QString &title = face.title;
    int i = 0;
    const int n = int(title.size());
    while (i < n) {
        while (i < n && title.at(i) == u' ')
            ++i;
        const int start = i;
        while (i < n && title.at(i) != u' ')
            ++i;
        if (i > start)
            face.words.append({ start, i - start, font.widths.width(title.mid(start, i - start)) });
    }
    for (const TaskRowFace::Word &w : face.words)
        face.titleAdvance += w.width;
    if (face.words.size() > 1)
        face.titleAdvance += int(face.words.size() - 1) * font.spaceWidth;
}

// A list shows thousands of tasks due on a few hundred days, and naming a day takes the date
// formatter: each day is named once and the names are kept for a second (the language or the
// locale may change), or until today or the language changes.
TaskDatePill::Description describe(const QString &date, QDate today)
{
    static QHash<QString, TaskDatePill::Description> named;
    static QDate namedOn;
    static QString language;
    static QElapsedTimer age;
    if (namedOn != today || language != Localization::activeLanguage() || !age.isValid()
        || age.hasExpired(1000) || named.size() > 4096) {
        named.clear();
        namedOn = today;
        language = Localization::activeLanguage();
        age.start();
    }
    const auto it = named.constFind(date);
    if (it != named.constEnd())
        return *it;
    return *named.insert(date, TaskDatePill::describe(date, today));
}

} // namespace

TaskRowFace TaskRowFace::of(LaneStyles &lanes, const VaultTask &task, bool showsSource, QDate today)
{
    TaskRowFace face;
    face.title = task.displayTitle();
    face.muted = !task.isOpen();
    measureTitle(face);
    face.status = task.status;
    face.statusSymbol = LaneStyle::symbol(task.status);
    if (task.status != TaskStatus::open)
        face.laneTitle = LaneStyle::title(lanes, task.status);
    if (task.priority != TaskPriority::none) {
        const PriorityLook look = PriorityLook::of(task.priority);
        face.prioritySymbol = look.symbol.value_or(QString());
        if (task.priority != TaskPriority::lowest)
            face.priorityColor = look.symbolColor;
    }
    if (task.date) {
        const TaskDatePill::Description described = describe(*task.date, today);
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
