#pragma once

#include "core/tasks/TaskPriority.h"
#include "core/tasks/TaskStatus.h"

#include <QStringView>

namespace mirvo {

// What the task line grammar finds in one line, as views: the index packs them straight into a
// note's task store, without a task value with a string of its own per field in between.
// The views point into the line, except the title, which may point into the parser's scratch text
// when tokens were cut out of its middle; both must outlive the parts. An empty view is a field
// the line does not have (a date, time or event id found is never empty).
struct TaskLineParts
{
    QStringView indent;
    TaskStatus status;
    TaskPriority priority;
    QStringView title; // never empty
    QStringView date;
    QStringView start;
    QStringView end;
    QStringView eventID;
};

} // namespace mirvo
