#pragma once

#include "core/tasks/TaskLineParts.h"
#include "core/tasks/VaultTask.h"

#include <QRegularExpression>
#include <QString>

#include <optional>

namespace mirvo {

// The task line grammar: an indent, a bullet "-", "*" or "+", a bracketed status mark, the title,
// and anywhere in the rest a date token (">2026-07-13 15:30-16:00"), one priority token and the
// event marker "<!-- evt:ID -->".
class TaskParser
{
public:
    TaskParser() = delete;

    static std::optional<VaultTask> parse(const QString &line, const QString &file, int lineIndex);
    // The same reading as views: false where parse gives no task. `scratch` holds a title that
    // had tokens cut from its middle; its room is reused from line to line.
    static bool parseParts(QStringView line, TaskLineParts &parts, QString &scratch);

    // Group 1 the indent, 2 the status mark, 3 the rest of the line.
    static const QRegularExpression &checkbox();
    // Group 1 the date, 2 and 3 the start and end times.
    static const QRegularExpression &dateTime();
    // Group 1 the event id.
    static const QRegularExpression &evtMarker();
};

} // namespace mirvo
