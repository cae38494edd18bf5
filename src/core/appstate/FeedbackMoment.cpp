/*
 * Decides whether the feedback notice may be shown, and shows it only after two positive checks a
 * minute apart. The first check schedules a single delayed look, and that look repeats all
 * conditions because they may have changed meanwhile.
 */
#include "core/appstate/FeedbackMoment.h"

#include "core/appstate/Navigation.h"
#include "core/appstate/RecordingSlot.h"
#include "core/appstate/TaskModel.h"
#include "core/calendar/CalendarService.h"
#include "core/support/Feedback.h"
#include "core/work/Scheduler.h"

namespace mirvo {

namespace {

// A mishap blocks the prompt until more than three days have passed; one dated in the future
// blocks it too.
bool longAgo(const std::optional<QDateTime> &at, const QDateTime &now)
{
    return !at || at->msecsTo(now) > FeedbackMoment::kMishapQuietSeconds * 1000;
}

} // namespace

FeedbackMoment::FeedbackMoment(std::shared_ptr<Scheduler> scheduler, Navigation &navigation,
    const RecordingSlot &recording, const TaskModel &tasks)
    : m_scheduler(std::move(scheduler))
    , m_navigation(navigation)
    , m_recording(recording)
    , m_tasks(tasks)
{ }

bool FeedbackMoment::passt() const
{
    const QDateTime now = m_scheduler->now();
    if (!Feedback::istFaellig(now) || m_navigation.notice() || m_recording.recordingNote()
        || !m_navigation.sidebarVisible())
        return false;
    // Task dates are compared as text, so the local day must be formatted the same way as theirs.
    const QString today = CalendarService::formatDate(now.toLocalTime());
    int done = 0;
    for (const VaultTask &task : m_tasks.all())
        if (task.status == TaskStatus::done && task.date == today)
            ++done;
    // Both parts are needed: an empty list for today alone would also fit a day on which nothing
    // was done.
    if (!m_tasks.today().isEmpty() || done < kDoneToday)
        return false;
    const Feedback::Pannen pannen = Feedback::letztePannen();
    return longAgo(pannen.absturz, now) && longAgo(pannen.transkription, now);
}

void FeedbackMoment::pruefe()
{
    // The pending test keeps repeated calls from pushing the look further back.
    if (m_geplant.isPending() || !passt())
        return;
    m_geplant = m_scheduler->after(kDelayMs, [this] { lookAgain(); });
}

void FeedbackMoment::lookAgain()
{
    // Cleared first, so that a look ending without a notice still lets a later pruefe() schedule
    // another.
    m_geplant = WorkItem();
    if (!passt())
        return;
    // The notice may outlive this object; a weak reference gives it the clock without keeping the
    // scheduler alive, and the system time serves once that is gone.
    std::weak_ptr<Scheduler> clock = m_scheduler;
    m_navigation.setNotice(Feedback::notice([clock] {
        const std::shared_ptr<Scheduler> scheduler = clock.lock();
        return scheduler ? scheduler->now() : QDateTime::currentDateTime();
    }));
}

} // namespace mirvo
