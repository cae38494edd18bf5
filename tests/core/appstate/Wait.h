/*
 * Counts signal emissions through a context object the counter owns, so the connection ends with
 * the counter and never calls into a destroyed one.
 */
#pragma once

#include "support/Wait.h"

#include <QObject>

namespace mirvo::test {

// Counts the emissions of a signal.
class SignalCounter
{
public:
    template<typename Sender, typename Signal> SignalCounter(Sender *sender, Signal signal)
    {
        QObject::connect(sender, signal, &m_context, [this] { ++m_count; });
    }
    int count() const { return m_count; }

private:
    QObject m_context;
    int m_count = 0;
};

} // namespace mirvo::test
