#pragma once

namespace mirvo::platform {

// How the window app's allocator holds memory. The index is built on a few threads, and each
// thread that allocates would otherwise get a malloc arena of its own, whose free pages stay with
// the process after the build; the data the build leaves behind lives on in every one of them.
class MemoryUse
{
public:
    MemoryUse() = delete;

    // At the start, before any thread is made: at most two arenas, the main thread's and one that
    // the workers share.
    static void fewArenas();
    // Hands the free pages of every arena back to the system; for a worker thread after a large
    // piece of work was let go (it walks every arena's free lists).
    static void giveBackFree();
};

} // namespace mirvo::platform
