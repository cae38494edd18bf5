#pragma once

#include <functional>
#include <memory>

namespace mirvo {

// A handle on one piece of delayed work. Cancelling it, or dropping the last handle, keeps the work
// from running; a handle that is already fired or cancelled stays harmless.
class WorkItem
{
public:
    struct State
    {
        bool done = false;
        std::function<void()> cancelHook; // lets the scheduler release its timer
    };

    WorkItem() = default;
    explicit WorkItem(std::shared_ptr<State> state)
        : m_state(std::move(state))
    { }
    WorkItem(WorkItem &&) noexcept = default;
    WorkItem &operator=(WorkItem &&other) noexcept
    {
        if (this != &other) {
            cancel();
            m_state = std::move(other.m_state);
        }
        return *this;
    }
    WorkItem(const WorkItem &) = delete;
    WorkItem &operator=(const WorkItem &) = delete;
    ~WorkItem() { cancel(); }

    bool isPending() const { return m_state && !m_state->done; }

    void cancel()
    {
        if (!m_state)
            return;
        auto state = std::move(m_state);
        if (!state->done) {
            state->done = true;
            if (state->cancelHook)
                state->cancelHook();
        }
    }

private:
    std::shared_ptr<State> m_state;
};

} // namespace mirvo
