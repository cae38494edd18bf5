#pragma once

#include <QString>

#include <functional>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_operation;

namespace mirvo {

// One connection to the PulseAudio server on a threaded main loop of its own. Every server callback
// runs on the loop's thread with the loop's lock held; callers take the lock (`Lock`) around
// anything that touches the context or a stream, and wait for answers with a deadline, so that a
// server that has gone away or stopped answering costs a bounded wait and never a hang.
class PulseConnection
{
public:
    PulseConnection();
    ~PulseConnection();
    PulseConnection(const PulseConnection &) = delete;
    PulseConnection &operator=(const PulseConnection &) = delete;

    // Holds the loop's lock for its lifetime.
    class Lock
    {
    public:
        explicit Lock(PulseConnection &connection);
        ~Lock();
        Lock(const Lock &) = delete;
        Lock &operator=(const Lock &) = delete;

    private:
        PulseConnection &m_connection;
    };

    // With the lock held: a ready context, connecting anew when there is none or the old one failed
    // (the server restarted). Returns 0 or a PulseAudio error code; `onReady` runs after every
    // fresh connection, on the caller's thread with the lock held.
    int ensureReadyLocked();
    pa_context *context() const { return m_context; }
    pa_threaded_mainloop *loop() const { return m_loop; }
    std::function<void(pa_context *)> onReady;

    // With the lock held: waits until `done` holds or `timeoutMs` passed; whether `done` holds.
    bool waitLocked(const std::function<bool()> &done, int timeoutMs);
    // With the lock held: waits for the operation to finish, cancels it after the deadline, and
    // releases it. Whether it finished.
    bool finishLocked(pa_operation *operation, int timeoutMs);
    // Wakes every waiter; for server callbacks.
    void signal();
    bool inLoopThread() const;

    // How long one answer of the server may take.
    static constexpr int answerTimeoutMs = 2000;

private:
    void dropContextLocked();

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    bool m_running = false;
};

} // namespace mirvo
