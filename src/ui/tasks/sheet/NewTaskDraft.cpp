/*
 * Keeps the new task's choices as plain fields and works out the strings, labels and preview from
 * them on each call, so nothing derived can fall behind. A date or time stays stored while its
 * flag is off, and the string getters then return none. The time and target edits run on working
 * copies between a begin and an apply call. In the end create() passes the fields to the capture
 * or, for a series, a computed start and end to the recurring blocks.
 */
#include "ui/tasks/sheet/NewTaskDraft.h"

#include "core/appstate/ConfigPort.h"
#include "core/appstate/RecurringBlocks.h"
#include "core/appstate/TaskCapture.h"
#include "core/calendar/CalendarService.h"
#include "core/calendar/DayCalendar.h"
#include "core/config/VaultConfig.h"
#include "core/i18n/Localization.h"
#include "core/tasks/TaskLine.h"
#include "core/text/Text.h"
#include "core/vault/Vault.h"
#include "platform/calendarstore/LocalTime.h"
#include "platform/settings/UserDefaults.h"
#include "ui/kit/DurationRow.h"
#include "ui/tasks/TaskDatePill.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace mirvo {

namespace {

QString withNoteKey()
{
    return QString::fromLatin1(NewTaskDraft::kWithNoteKey);
}

} // namespace

NewTaskDraft::NewTaskDraft(const NewTaskPorts &ports, const QDateTime &now)
    : date(now)
    , start(platform::LocalTime::at(DayCalendar::current().dayOf(now), QTime(9, 0)))
    , withNote(platform::UserDefaults::standard().boolValue(withNoteKey(), false))
    , draftStart(now)
    , m_ports(ports)
{
    // Falls back to the current time when 9:00 gives no valid time on this day.
    if (!start.isValid())
        start = now;
}

void NewTaskDraft::appear(TaskStatus initialStatus, const std::optional<CalendarSlot> &slot)
{
    status = initialStatus;
    // Without a drawn range only status and length are set; the date, the time and their flags
    // stay as they were.
    if (!slot) {
        // A default of 0 or less would write "09:00-09:00", which reads as a whole day.
        durationMinutes = m_ports.config.config().blockDurationMinutes();
        return;
    }
    useDate = true;
    useTime = true;
    date = slot->start;
    start = slot->start;
    durationMinutes = slotMinutes(*slot);
}

qint64 NewTaskDraft::slotMinutes(const CalendarSlot &slot)
{
    // Seconds are cut to whole minutes before the clamp: 100 seconds give 1 and become 15, ten
    // hours give 600 and become 480. A range that ends before it starts is negative and also
    // becomes 15.
    return std::clamp(slot.start.secsTo(slot.end) / 60, kShortestMinutes, kLongestMinutes);
}

bool NewTaskDraft::isSeries() const
{
    return useDate && useTime && repeatMode != BlockRepeat::None;
}

std::optional<QString> NewTaskDraft::dateString() const
{
    if (!useDate)
        return std::nullopt;
    return CalendarService::formatDate(date);
}

std::optional<QString> NewTaskDraft::startString() const
{
    if (!useDate || !useTime)
        return std::nullopt;
    return CalendarService::formatTime(start);
}

std::optional<QString> NewTaskDraft::endString() const
{
    if (!useDate || !useTime)
        return std::nullopt;
    // The length is added as elapsed seconds, so 09:00 with 90 minutes ends at 10:30.
    const QDateTime end = start.addSecs(durationMinutes * 60);
    if (!end.isValid())
        return std::nullopt;
    return CalendarService::formatTime(end);
}

QString NewTaskDraft::preview() const
{
    // Trimmed as in create(), so that the preview shows the same title; a blank one gets a
    // placeholder here, while create() refuses it.
    QString shown = trimBlanks(title);
    if (shown.isEmpty())
        shown = L("Title");
    if (withNote)
        shown = QStringLiteral("[[") + shown + QStringLiteral("]]");
    TaskLine line;
    line.status = status;
    line.title = shown;
    line.date = dateString();
    line.start = startString();
    line.end = endString();
    line.priority = priority;
    return line.captured();
}

std::optional<QString> NewTaskDraft::targetURL() const
{
    // A typed "work/list" becomes "work/list.md" below the root, and cleanPath() folds any ".."
    // parts. An absolute path stays as typed, because filePath() puts nothing before it.
    QString path = trimBlanks(targetPath);
    if (path.isEmpty())
        return std::nullopt;
    if (!path.endsWith(QLatin1String(".md")))
        path += QStringLiteral(".md");
    // Not checked here: the capture refuses a place outside the vaults and makes what is missing.
    return QDir::cleanPath(QDir(expandTilde(m_ports.vaultRoot())).filePath(path));
}

QString NewTaskDraft::dateLabel() const
{
    if (const auto day = dateString())
        return TaskDatePill::describe(*day).label;
    return L("+ Date");
}

QString NewTaskDraft::timeLabel() const
{
    if (!useDate || !useTime)
        return L("+ Time");
    return DurationRow::startAndLength(start.time(), durationMinutes);
}

QString NewTaskDraft::targetLabel() const
{
    // Named from the path as the note is found, so that blanks around it never name another place.
    const QString path = trimBlanks(targetPath);
    if (path.isEmpty())
        return QStringLiteral("→ ") + m_ports.capture.defaultTaskTargetLabel();
    return QStringLiteral("→ ") + QFileInfo(path).fileName().remove(QStringLiteral(".md"));
}

bool NewTaskDraft::canCreate() const
{
    return !trimBlanks(title).isEmpty();
}

void NewTaskDraft::pickDay(const QDateTime &day)
{
    date = day;
    useDate = true;
}

void NewTaskDraft::clearDate()
{
    // The date value is kept and only its flag goes. Time and repeat go with it because neither
    // counts without a day.
    useDate = false;
    useTime = false;
    repeatMode = BlockRepeat::None;
}

void NewTaskDraft::beginTimeEdit()
{
    // Has to run before the popover is shown, or it would open with the values of an earlier edit
    // that was never applied.
    draftStart = start;
    draftDuration = durationMinutes;
}

void NewTaskDraft::applyTime()
{
    start = draftStart;
    durationMinutes = draftDuration;
    useTime = true;
}

void NewTaskDraft::clearTime()
{
    useTime = false;
    // A series needs a time, so a repeat left set would come back unasked with the next time
    // chosen.
    repeatMode = BlockRepeat::None;
}

void NewTaskDraft::beginTargetEdit()
{
    draftTarget = targetPath;
}

void NewTaskDraft::applyTarget()
{
    targetPath = draftTarget;
}

void NewTaskDraft::toggleWithNote()
{
    withNote = !withNote;
    // The constructor reads this value, so the choice holds for the next draft even when this
    // sheet is cancelled.
    platform::UserDefaults::standard().setValue(withNoteKey(), withNote);
}

QDateTime NewTaskDraft::seriesStart() const
{
    const DayCalendar calendar = DayCalendar::current();
    // The day comes from date and the clock time from start, whose own day may differ. If the two
    // give no valid time, start is used with its own day.
    const QDateTime at = calendar.combine(date, start);
    return at.isValid() ? at : start;
}

QDateTime NewTaskDraft::seriesEnd() const
{
    const QDateTime from = seriesStart();
    // 22:00 with 180 minutes ends at 01:00 on the next day. An invalid sum gives the start itself,
    // so the end is never earlier.
    const QDateTime end = from.addSecs(durationMinutes * 60);
    return end.isValid() ? end : from;
}

bool NewTaskDraft::create()
{
    const QString trimmed = trimBlanks(title);
    if (trimmed.isEmpty())
        return false;
    // Status, priority, target and the note option belong to a line in a note, so a series is
    // handed on without them.
    if (isSeries()) {
        m_ports.recurringBlocks.addRecurringBlock(trimmed, seriesStart(), seriesEnd(), repeatMode);
        return true;
    }
    m_ports.capture.addTask(
        trimmed, status, dateString(), startString(), endString(), priority, targetURL(), withNote);
    return true;
}

} // namespace mirvo
