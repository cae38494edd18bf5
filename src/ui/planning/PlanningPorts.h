#pragma once

#include "ui/planning/EventPorts.h"

#include <functional>

class QWidget;

namespace mirvo {

class CalendarSetupCard;
class Scheduler;
class TaskCapture;
class TaskListsView;
class TimelineModel;
struct CalendarSlot;

// What the planning views reach beyond their events: the daily notes, the clock, the day's
// timeline, and the widgets of other rooms they show (the task lists, the calendar setup card,
// the new-task sheet). Filled once by the shell; the views keep a copy.
struct PlanningPorts
{
    EventPorts events;
    TaskCapture &capture;
    Scheduler &scheduler;
    TimelineModel &timeline;
    // Reads the visible calendars' events again.
    std::function<void()> refreshEvents;
    // Opens the new-task sheet for a drawn slot without waiting for it; `closed` runs when the
    // sheet is gone, whether a task was made or not.
    std::function<void(QWidget *parent, const CalendarSlot &slot, std::function<void()> closed)>
        openNewTaskSheet;
    // The card that asks for calendar access and a target calendar.
    std::function<CalendarSetupCard *(QWidget *parent)> calendarSetupCard;
    std::function<TaskListsView *(QWidget *parent)> taskLists;
};

} // namespace mirvo
