#pragma once

#include "core/calendar/BlockRepeat.h"
#include "core/tasks/TaskPriority.h"
#include "core/tasks/TaskStatus.h"
#include "ui/tasks/CalendarSlot.h"
#include "ui/tasks/TaskPorts.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace mirvo {

// Everything the new-task sheet holds while it is shown, and what follows from it: the line it
// previews, the note it writes into, the labels of its chips, and the one step that hands the task
// on (a line in a note, or a repeating block when a repeat is chosen). No widgets here: the sheet
// and its popovers only show these fields and call the operations below.
struct NewTaskDraft
{
    // The range a drawn slot may give the block; a configured default is taken as it stands.
    static constexpr qint64 kShortestMinutes = 15;
    static constexpr qint64 kLongestMinutes = 480;
    // Where "with note" is remembered for the next sheet, also after a relaunch.
    static constexpr char kWithNoteKey[] = "newTask.withNote";

    // Starts with the sheet's values at creation: no date, no time, today 09:00, an hour.
    explicit NewTaskDraft(const NewTaskPorts &ports, const QDateTime &now = QDateTime::currentDateTime());

    QString title;
    bool useDate = false;
    QDateTime date; // only its day counts
    bool useTime = false;
    QDateTime start; // only hour and minute count
    qint64 durationMinutes = 60;
    TaskPriority priority = TaskPriority::none;
    TaskStatus status = TaskStatus::open;
    QString targetPath;
    BlockRepeat repeatMode = BlockRepeat::None;
    bool withNote = false;

    // The working copies of the time and target popovers; only their Apply copies them back.
    QDateTime draftStart;
    qint64 draftDuration = 60;
    QString draftTarget;

    // Each time the sheet is shown: the caller's status, and the drawn range when there is one
    // (date and time on, its length clamped); else the configured default length.
    void appear(TaskStatus initialStatus, const std::optional<CalendarSlot> &slot);
    // A drawn range's whole minutes, clamped to the block's shortest and longest.
    static qint64 slotMinutes(const CalendarSlot &slot);

    // A repeat with date and time makes a calendar series instead of a line.
    bool isSeries() const;
    std::optional<QString> dateString() const;
    std::optional<QString> startString() const;
    std::optional<QString> endString() const;
    // The task line as it will read (the title a wikilink with the note option).
    QString preview() const;
    // The note below the vault root the typed target names (".md" added unless it ends so); none
    // for a blank target, which leaves the choice to the capture.
    std::optional<QString> targetURL() const;
    QString dateLabel() const;
    QString timeLabel() const;
    // "→ " and the note's name: the capture's default place, or the typed note without ".md".
    QString targetLabel() const;
    bool canCreate() const;

    // The date popover: a quick day turns the date on; "Clear date" also removes time and repeat.
    void pickDay(const QDateTime &day);
    void clearDate();
    // The time popover: copies in, Apply copies back (without turning the date on), "No time" also
    // removes the repeat.
    void beginTimeEdit();
    void applyTime();
    void clearTime();
    // The target popover.
    void beginTargetEdit();
    void applyTarget();
    // The note chip: stored at once for the next sheet.
    void toggleWithNote();

    // Hands the task on (a line through the capture, or a series); false when the title is blank,
    // and the sheet then stays open.
    bool create();
    // Where the series starts and ends: the day at the start's hour and minute, plus the duration
    // as elapsed time (past midnight into the next day).
    QDateTime seriesStart() const;
    QDateTime seriesEnd() const;

private:
    NewTaskPorts m_ports;
};

} // namespace mirvo
