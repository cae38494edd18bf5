#pragma once

#include "core/tasks/VaultTask.h"

#include <QRegularExpression>
#include <QString>

#include <optional>

namespace mirvo {

// The task line parser as it was before the hand-written scanner: every part of the grammar read by
// its regular expression. The scanner must give the same task for every line, so the tests compare
// the two on tables, the generated vault and random lines.
class ReferenceTaskParser
{
public:
    ReferenceTaskParser() = delete;

    static std::optional<VaultTask> parse(const QString &line, const QString &file, int lineIndex);

    // Group 1 the indent, 2 the status mark, 3 the rest of the line.
    static const QRegularExpression &checkbox();
    // Group 1 the date, 2 and 3 the start and end times.
    static const QRegularExpression &dateTime();
    // Group 1 the event id.
    static const QRegularExpression &evtMarker();
};

} // namespace mirvo
