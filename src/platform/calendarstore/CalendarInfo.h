#pragma once

#include <QString>

namespace mirvo::platform {

// One calendar of the store: a folder of .ics items.
struct CalendarInfo
{
    QString identifier; // the folder relative to the store's root, e.g. "Lokal/mirvo"
    QString title; // the folder's "displayname" file, else the folder name
    QString accountTitle; // the account folder's name; "Lokal" for a calendar directly under the root
    QString color; // the folder's "color" file, as written there ("#rrggbb"); empty without one
    bool writable = false;

    bool operator==(const CalendarInfo &) const = default;
};

} // namespace mirvo::platform
