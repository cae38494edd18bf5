#pragma once

class QProcess;

namespace mirvo::platform {

// Ties a helper program's life to this program's: the helper receives SIGTERM when the program
// dies, however it dies (a crash, `kill -9`), so a speech model or a language model of gigabytes
// is never left running without the program that wanted it.
//
// The kernel sends the signal when the THREAD that started the helper ends, not only the process.
// Every helper is therefore started from a thread that outlives it: the main thread (the language
// model's server) or the worker that waits for the helper to end before it returns (the
// transcription's helpers).
class HelperLifetime
{
public:
    HelperLifetime() = delete;

    // Call before `start`. The child asks for the signal right after the fork and ends at once
    // when this program already died in between.
    static void bind(QProcess &process);
};

} // namespace mirvo::platform
