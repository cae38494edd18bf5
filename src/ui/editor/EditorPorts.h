#pragma once

#include <functional>

class QUrl;
class QWidget;

namespace mirvo {

class ActiveEditor;
class BlockEdits;
class ConfigPort;
class IndexResults;
class Navigation;
class OpenNote;
class RecordingServices;
class StatusModel;
namespace platform {
struct CalendarEvent;
}

// What the editor reaches of the window's state: the open note it shows, the parts its commands,
// completion and popovers use, and the roads the shell lays to other rooms. Filled in the shell's
// assembly; the parts outlive no state, so the editor holds on to them only while the open note
// lives.
struct EditorPorts
{
    OpenNote &note;
    ActiveEditor &activeEditor;
    // Live rendering and the column width; the calendar whose events the popovers show.
    ConfigPort &config;
    StatusModel &status;
    Navigation &navigation;
    // The note names the completion offers.
    IndexResults &index;
    // Moves the linked event when a task's dates change in its popover.
    BlockEdits &blockEdits;
    // The recording road the box's buttons and the "record" command call; none where the state
    // has none.
    std::function<RecordingServices *()> recording;
    // Opens a link's target (audio and video with the chosen player); false when nothing did. The
    // editor opens targets itself where this is empty.
    std::function<bool(const QUrl &url, QWidget *parent)> openLink;
    // The preview card of a linked event, its arrow `arrowOffset` in from its left edge.
    std::function<QWidget *(const platform::CalendarEvent &event, int arrowOffset)> eventPreview;
};

} // namespace mirvo
