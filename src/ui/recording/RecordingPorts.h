#pragma once

namespace mirvo {

class Navigation;
class OpenNote;
class RecordingServices;
class RecordingSlot;
class StateContext;
class StatusModel;
class VaultRuntimes;

// What the recordings library uses of the window's state: the vaults it lists, the note it opens,
// the running recording, the status line, the browse scope it leaves, the note writes that unlink a
// recording, and the recording road that transcribes. Filled by the window's assembly; the parts
// outlive the library's views.
struct RecordingPorts
{
    StateContext &context;
    VaultRuntimes &vaults;
    OpenNote &note;
    RecordingSlot &slot;
    StatusModel &status;
    Navigation &navigation;
    // None where the window has no recording road: nothing is transcribed then.
    RecordingServices *services = nullptr;
};

} // namespace mirvo
