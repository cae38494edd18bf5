#pragma once

namespace mirvo::platform {

// How far a change of one occurrence of a repeating event reaches.
enum class CalendarSpan {
    ThisEvent, // this occurrence only (an override or an excluded date)
    FutureEvents, // this occurrence and every later one (the series is split here)
};

} // namespace mirvo::platform
