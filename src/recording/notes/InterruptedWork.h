#pragma once

namespace mirvo {

class StateContext;
class TranscriptNotes;

// At the start: recordings and transcriptions the last run of the program left unfinished (it
// crashed, was killed, or went without ending them). Their placeholders, which still say they
// run, are replaced by a line that says they were interrupted, and the status line tells the user.
class InterruptedWork
{
public:
    InterruptedWork() = delete;

    // Settles every leftover of the work journal, then the capture files no work names
    // (`OrphanCaptures`); the number of journal leftovers settled.
    static int settle(StateContext &context, TranscriptNotes &notes);
};

} // namespace mirvo
