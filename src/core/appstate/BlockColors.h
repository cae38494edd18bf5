#pragma once

#include "core/appstate/BlockKind.h"
#include "core/config/Config.h"
#include "core/tasks/VaultTask.h"
#include "platform/calendarstore/CalendarEvent.h"

#include <QString>

#include <map>
#include <optional>

namespace mirvo {

class BlockEdits;

// The one rule every planning view colours an event by: its block kind picks a colour, the
// configured one of that kind when it is a valid hex colour, else the kind's brand colour; or,
// when the configuration asks for it, the colour of the event's calendar. Colours are six
// upper-case hex digits, which the views turn into their colour type.
class BlockColors
{
public:
    // The kinds' default colours as the settings window compares a picked colour with them.
    static const std::map<BlockKind, QString> &defaultBlockHex();

    // First match wins: a linked task passed by the caller, the target calendar, a meeting note or a
    // linked task line the state finds.
    static BlockKind kindOf(const BlockEdits &edits, const platform::CalendarEvent &event,
        const std::optional<VaultTask> &linkedTask);
    // The kind's configured colour when valid, else the kind's brand colour.
    static QString kindColor(const Config &config, BlockKind kind);
    // A calendar's colour as its folder's "color" file holds it; slate when it holds none.
    static QString calendarColor(const QString &written);
};

} // namespace mirvo
