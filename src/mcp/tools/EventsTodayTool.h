#pragma once

#include "mcp/MCPToolRecord.h"

#include <QDate>

#include <functional>

namespace mirvo {

// The events of one day from the user's calendars: title, times, all-day flag and calendar, never
// attendees, place or invitation text.
class EventsTodayTool : public MCPToolRecord
{
public:
    // `today` gives the day without a date argument; the clock's date unless a test fixes it.
    explicit EventsTodayTool(const Config &config, std::function<QDate()> today = &QDate::currentDate);
    QString call(const JSONValue::Object &arguments) override;

private:
    std::function<QDate()> m_today;
};

} // namespace mirvo
