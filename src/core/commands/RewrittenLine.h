#pragma once

#include "core/tasks/VaultTask.h"

#include <QString>

namespace mirvo {

// The task line as `block` and `sync` write it anew: indent, "- [", the unchanged status mark,
// "] ", the raw title and the priority word, then the date and time part and the event marker
// each command gives.
class RewrittenLine
{
public:
    RewrittenLine() = delete;

    static QString build(const VaultTask &task, const QString &dateAndTime, const QString &eventID = {});
    // " >date" followed by " start" and "-end" when given.
    static QString dateTime(const QString &date, const QString &start = {}, const QString &end = {});
};

} // namespace mirvo
