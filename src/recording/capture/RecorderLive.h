#pragma once

#include <QString>

#include <cstdint>
#include <mutex>
#include <optional>

namespace mirvo {

// The counters a running recording shares between the capture thread, the watchdog and the main
// thread. Every field is read and written only while `mutex` is held, and the lock is held only
// for a few field copies: never across formatting, logging, file work or a call into the server.
struct RecorderLive
{
    std::int64_t frames = 0; // mono frames handed to the file since the start
    float level = 0; // meter level, 0 to 1
    bool paused = false;
    std::optional<QString> issue; // the first live problem; later ones do not replace it
    float tapPeak = 0; // largest raw system-audio sample since the start
    float micPeak = 0; // largest raw microphone sample since the start
    float mixPeak = 0; // largest mixed sample before clipping
    std::int64_t callbacks = 0; // capture cycles since the start, paused ones included
};

struct RecorderLiveLock
{
    std::mutex mutex;
    RecorderLive live;

    // Records `text` as the issue unless one is recorded already.
    void noteIssue(const QString &text)
    {
        std::lock_guard lock(mutex);
        if (!live.issue)
            live.issue = text;
    }
};

} // namespace mirvo
