#pragma once

#include <cstdint>

namespace mirvo {

// A measured span that ends when the main thread's event loop next waits for events: it measures
// what the user waits for after an action (a mode switch, a note loading, a planning refresh),
// including the redraws the action causes. While a span of a name is pending, a further start of
// it adds its units only. Does nothing while measurement is off; call on the main thread.
void spanUntilIdle(const char *name, std::int64_t units = 0);

// Spans still waiting for the loop to go idle (tests).
int pendingIdleSpansForTesting();

} // namespace mirvo
