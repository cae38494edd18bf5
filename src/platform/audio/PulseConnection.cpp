/*
 * Makes PulseAudio contexts on demand and turns the library's callbacks into blocking calls with a
 * deadline. ensureReadyLocked() reuses a ready context or replaces it; its wait and that of
 * finishLocked() both go through waitLocked(), where a state callback's signal() wakes the waiting
 * thread to test its condition again. If the loop did not start, m_running stays false: locking
 * then does nothing and connecting fails at once. Reconnecting releases the old context, so a
 * pointer from context() must not be kept across ensureReadyLocked().
 */
#include "PulseConnection.h"

#include <pulse/pulseaudio.h>

namespace mirvo {
namespace {

// Lives on the stack of waitLocked(), which therefore frees the timer pointing to it before
// returning.
struct Expiry
{
    pa_threaded_mainloop *loop = nullptr;
    bool expired = false;
};

void expire(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *userdata)
{
    auto *expiry = static_cast<Expiry *>(userdata);
    expiry->expired = true;
    pa_threaded_mainloop_signal(expiry->loop, 0);
}

} // namespace

PulseConnection::PulseConnection()
    : m_loop(pa_threaded_mainloop_new())
{
    if (m_loop) {
        pa_threaded_mainloop_set_name(m_loop, "mirvo-pulse");
        m_running = pa_threaded_mainloop_start(m_loop) == 0;
    }
}

PulseConnection::~PulseConnection()
{
    if (!m_loop)
        return;
    if (m_running) {
        {
            // Released before the loop is stopped: joining the thread while holding the lock it
            // needs would hang.
            Lock lock(*this);
            dropContextLocked();
        }
        // Stopping joins the loop's thread: no callback runs after this line.
        pa_threaded_mainloop_stop(m_loop);
    } else {
        dropContextLocked();
    }
    pa_threaded_mainloop_free(m_loop);
}

PulseConnection::Lock::Lock(PulseConnection &connection)
    : m_connection(connection)
{
    // m_running is set only in the constructor, so locking and unlocking agree.
    if (m_connection.m_running)
        pa_threaded_mainloop_lock(m_connection.m_loop);
}

PulseConnection::Lock::~Lock()
{
    if (m_connection.m_running)
        pa_threaded_mainloop_unlock(m_connection.m_loop);
}

int PulseConnection::ensureReadyLocked()
{
    if (!m_running)
        return PA_ERR_INTERNAL;
    if (m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY)
        return 0;
    dropContextLocked();
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Mirvo");
    if (!m_context)
        return PA_ERR_INTERNAL;
    pa_context_set_state_callback(
        m_context, [](pa_context *, void *self) { static_cast<PulseConnection *>(self)->signal(); }, this);
    // Never start a server of our own: without one the user gets a clear error instead.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        const int error = pa_context_errno(m_context);
        dropContextLocked();
        // A failure must not come back as 0, which callers take for a ready context.
        return error ? error : PA_ERR_CONNECTIONREFUSED;
    }
    auto settled = [this] {
        const pa_context_state_t state = pa_context_get_state(m_context);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    };
    waitLocked(settled, answerTimeoutMs);
    if (pa_context_get_state(m_context) != PA_CONTEXT_READY) {
        int error = pa_context_errno(m_context);
        // Still unsettled means that the wait gave up, not that the server refused. Tested before
        // the drop, because settled() reads m_context.
        if (!settled())
            error = PA_ERR_TIMEOUT;
        dropContextLocked();
        return error ? error : PA_ERR_CONNECTIONREFUSED;
    }
    if (onReady)
        onReady(m_context);
    return 0;
}

bool PulseConnection::waitLocked(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    if (!m_running || inLoopThread())
        return false; // waiting on the loop's own thread would wait forever
    struct timeval when;
    pa_gettimeofday(&when);
    pa_timeval_add(&when, pa_usec_t(timeoutMs) * PA_USEC_PER_MSEC);
    Expiry expiry { m_loop };
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop);
    pa_time_event *timer = api->time_new(api, &when, expire, &expiry);
    // Waiting releases the lock while asleep. A signal may be meant for another waiter, hence the
    // loop; the timer is set once, so such wake-ups do not extend the deadline.
    while (!done() && !expiry.expired)
        pa_threaded_mainloop_wait(m_loop);
    api->time_free(timer);
    // Asked once more, so an answer that arrives together with the deadline still counts.
    return done();
}

bool PulseConnection::finishLocked(pa_operation *operation, int timeoutMs)
{
    if (!operation)
        return false;
    pa_operation_set_state_callback(
        operation, [](pa_operation *, void *self) { static_cast<PulseConnection *>(self)->signal(); }, this);
    const bool finished = waitLocked(
        [operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; }, timeoutMs);
    if (!finished)
        pa_operation_cancel(operation);
    pa_operation_set_state_callback(operation, nullptr, nullptr);
    // An operation can also end by being cancelled, for instance when its context disconnects;
    // that finishes the wait but is no success.
    const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_unref(operation);
    return finished && done;
}

void PulseConnection::signal()
{
    pa_threaded_mainloop_signal(m_loop, 0);
}

bool PulseConnection::inLoopThread() const
{
    return m_running && pa_threaded_mainloop_in_thread(m_loop);
}

void PulseConnection::dropContextLocked()
{
    if (!m_context)
        return;
    // Cleared first, so that the disconnect's own state change calls nobody back.
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

} // namespace mirvo
