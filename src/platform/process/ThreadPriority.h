#pragma once

namespace mirvo::platform {

// The scheduling weight of the calling thread.
class ThreadPriority
{
public:
    ThreadPriority() = delete;

    // The calling thread gives way to the process's other threads when cores are short: work
    // nobody waits on at that moment (a vault read on several threads while the window draws its
    // first picture) then takes the cores the window's thread leaves. For threads that end with
    // their work: a thread cannot take its weight back.
    static void runInBackground();
};

} // namespace mirvo::platform
