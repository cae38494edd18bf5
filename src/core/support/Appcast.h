#pragma once

#include "core/support/UpdateEntry.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace mirvo {

// The update feed: a JSON object with an optional "stable" and an optional "beta" entry.
struct Appcast
{
    std::optional<UpdateEntry> stable;
    std::optional<UpdateEntry> beta;

    // The feed, or the reason it is none. Unknown keys are ignored and null counts as absent; a
    // member of the wrong type, or an entry without "version" or "url", spoils the whole document.
    static std::variant<Appcast, QString> decode(const QByteArray &json);

    // The beta entry for the channel "beta" (exactly so) when the feed has one, else the stable one.
    const std::optional<UpdateEntry> &entryFor(const std::optional<QString> &channel) const;
};

} // namespace mirvo
