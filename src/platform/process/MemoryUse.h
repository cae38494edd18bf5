#pragma once

namespace mirvo::platform {

// How the window app's allocator holds memory. The index is built on a few threads, each with a
// malloc arena of its own, whose free pages stay with the process after the build. (Keeping the
// threads to two arenas saved nothing at the peak and slowed the start by their lock.)
class MemoryUse
{
public:
    MemoryUse() = delete;

    // Hands the free pages of every arena back to the system; for a worker thread after a large
    // piece of work was let go (it walks every arena's free lists).
    static void giveBackFree();
};

} // namespace mirvo::platform
