#pragma once

#include <functional>

namespace mirvo {

class BlockEdits;
class ConfigPort;
class IndexResults;
class MeetingNotes;
class OpenNote;
class RecordingSlot;
class TaskLineEdits;
class TaskModel;
class TimeBlocking;

namespace platform {
struct CalendarEvent;
}

// What an event's block, its preview and its context menu reach: the block colours and the
// calendar, the block edits, the task lines behind blocks, the meeting notes and the recording.
// Filled once by the shell; the widgets keep a copy.
struct EventPorts
{
    ConfigPort &config;
    BlockEdits &blockEdits;
    TaskLineEdits &taskEdits;
    TimeBlocking &timeBlocking;
    MeetingNotes &meetingNotes;
    OpenNote &note;
    TaskModel &tasks;
    IndexResults &index;
    RecordingSlot &recording;
    // Creates or opens the event's meeting note, then starts recording into it.
    std::function<void(const platform::CalendarEvent &event)> createMeetingNoteAndRecord;
};

} // namespace mirvo
