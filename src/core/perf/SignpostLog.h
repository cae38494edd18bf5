#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <map>

namespace mirvo {

// Where measured spans go as begin and end marks while someone looks at them. There is no system
// tracing here: the marks are counted in-process per name, which is what a developer (or a test)
// asks about. Off unless MIRVO_SIGNPOSTS=1 at start or a test switches it; unlike the statistics
// it may be switched while the program runs, and each span keeps what it saw when it opened.
class SignpostLog
{
public:
    SignpostLog() = delete;

    struct Counts
    {
        std::int64_t begins = 0;
        std::int64_t ends = 0;
    };

    // Whether begin and end marks are being recorded. One flag read once decided.
    static bool isRecording()
    {
        const int state = s_recording.load(std::memory_order_relaxed);
        return state < 0 ? decideRecording() : state == 1;
    }

    // A fresh identifier for a span (never 0, which is "no span").
    static std::uint64_t makeId();
    // The identifier of an interval that belongs to one object (the editor's live resize).
    static std::uint64_t idFor(const void *object)
    {
        return std::uint64_t(reinterpret_cast<std::uintptr_t>(object));
    }

    static void begin(const char *name, std::uint64_t id);
    static void end(const char *name, std::uint64_t id);

    static Counts counts(const char *name);
    static std::map<QString, Counts> allCounts();

    // Tests switch recording on and off; forget makes the next use decide from the environment.
    static void setRecordingForTesting(bool on);
    static void forgetRecordingForTesting();
    static void resetForTesting();

private:
    static bool decideRecording();
    // -1 not decided yet, 0 off, 1 on.
    static inline std::atomic<int> s_recording { -1 };
};

} // namespace mirvo
