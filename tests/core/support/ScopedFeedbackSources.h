#pragma once

#include "core/support/Feedback.h"

namespace mirvo::test {

// Plants the sources of the feedback prompt's mishaps and puts the program's own back after.
class ScopedFeedbackSources
{
public:
    explicit ScopedFeedbackSources(Feedback::Sources sources)
        : m_previous(Feedback::sources())
    {
        Feedback::setSources(std::move(sources));
    }
    ~ScopedFeedbackSources() { Feedback::setSources(m_previous); }
    ScopedFeedbackSources(const ScopedFeedbackSources &) = delete;
    ScopedFeedbackSources &operator=(const ScopedFeedbackSources &) = delete;

private:
    Feedback::Sources m_previous;
};

} // namespace mirvo::test
