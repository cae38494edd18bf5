#pragma once

#include "core/tasks/TaskPriority.h"
#include "core/tasks/TaskStatus.h"

#include <QDate>
#include <QString>

#include <optional>

namespace mirvo {

class MeetingNotes;
class StateContext;
class TaskNotes;
class TimeBlocking;

// Where new tasks go and how they get there: the inbox note or today's daily note, the daily notes
// made from their template, and the one capture operation of the window app.
class TaskCapture
{
public:
    // The daily notes take their template from the meeting notes' rule (one place that names it).
    TaskCapture(StateContext &context, TaskNotes &taskNotes, TimeBlocking &timeBlocking,
        const MeetingNotes &meetingNotes);

    // The note a task goes to when no target is given; the file need not exist.
    QString defaultTaskInbox() const;
    // What the new-task sheet names as that place.
    QString defaultTaskTargetLabel() const;
    QString inboxURL() const;
    QString dailyNoteURL(QDate day) const;
    // The daily note of the day, made from the template (or the built-in body) when missing.
    QString ensureDailyNote(QDate day);
    void openDailyNote(QDate day);

    // Captures a task as a new line of the target note (the default place when none), or as a
    // task note of its own linked from there; reports through the status text.
    void addTask(const QString &title, TaskStatus status, const std::optional<QString> &date,
        const std::optional<QString> &start, const std::optional<QString> &end, TaskPriority priority,
        const std::optional<QString> &target, bool withNote);

private:
    QString vaultRoot() const;
    bool capturesToInbox() const;

    StateContext &m_context;
    TaskNotes &m_taskNotes;
    TimeBlocking &m_timeBlocking;
    const MeetingNotes &m_meetingNotes;
};

} // namespace mirvo
