#pragma once

#include "core/work/WorkItem.h"

#include <QDateTime>

#include <memory>

namespace mirvo {

class Navigation;
class RecordingSlot;
class Scheduler;
class TaskModel;

// Whether now is a good moment to ask for feedback, and the one delayed look that puts the notice
// up: the prompt is due, nothing else is in the sidebar's notice, no recording runs, the sidebar is
// visible, today's tasks are done (at least two of them) and nothing went wrong in the last three
// days. Part of the application state, whose index publication and sidebar changes ask it.
class FeedbackMoment
{
public:
    static constexpr qint64 kDelayMs = 60'000;
    static constexpr qint64 kMishapQuietSeconds = 259'200; // three days
    static constexpr int kDoneToday = 2;

    FeedbackMoment(std::shared_ptr<Scheduler> scheduler, Navigation &navigation,
        const RecordingSlot &recording, const TaskModel &tasks);

    bool passt() const;
    // At a good moment, looks again after the delay and shows the notice if it still fits. Calls
    // while a look is pending change nothing.
    void pruefe();
    bool isScheduled() const { return m_geplant.isPending(); }

private:
    void lookAgain();

    std::shared_ptr<Scheduler> m_scheduler;
    Navigation &m_navigation;
    const RecordingSlot &m_recording;
    const TaskModel &m_tasks;
    WorkItem m_geplant;
};

} // namespace mirvo
