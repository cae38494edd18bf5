#pragma once

#include <QString>

#include <functional>

namespace mirvo {

class ConfigPort;
class IndexResults;
class LaneStyles;
class Navigation;
class OpenNote;
class RecurringBlocks;
class Scheduler;
class StatusModel;
class TaskCapture;
class TaskLineEdits;
class TaskModel;
class TaskNoteConversion;
class TimeBlocking;

// What a row, card or lane that shows tasks changes and reads: the lane titles and colours, the
// task lines, the task's note and its calendar block, and the clock for "today" in the menus.
struct TaskActionPorts
{
    Scheduler &scheduler;
    LaneStyles &laneStyles;
    OpenNote &note;
    TaskLineEdits &taskEdits;
    TaskNoteConversion &taskNoteConversion;
    TimeBlocking &timeBlocking;
};

// What the new-task sheet needs: the configured block length, the lane titles, the capture that
// writes the line, the repeating blocks, and the primary vault's root folder for a typed target.
struct NewTaskPorts
{
    ConfigPort &config;
    LaneStyles &laneStyles;
    TaskCapture &capture;
    RecurringBlocks &recurringBlocks;
    std::function<QString()> vaultRoot;
};

// Everything the task views use, handed down from the place that builds the window; the views
// pass the narrower structs above or single parts to their leaves.
struct TaskPorts
{
    ConfigPort &config;
    Scheduler &scheduler;
    StatusModel &status;
    Navigation &navigation;
    TaskModel &tasks;
    IndexResults &index;
    OpenNote &note;
    LaneStyles &laneStyles;
    TaskLineEdits &taskEdits;
    TaskNoteConversion &taskNoteConversion;
    TimeBlocking &timeBlocking;
    TaskCapture &capture;
    RecurringBlocks &recurringBlocks;
    std::function<QString()> vaultRoot;

    TaskActionPorts actions() const
    {
        return { scheduler, laneStyles, note, taskEdits, taskNoteConversion, timeBlocking };
    }
    NewTaskPorts newTask() const { return { config, laneStyles, capture, recurringBlocks, vaultRoot }; }
};

} // namespace mirvo
