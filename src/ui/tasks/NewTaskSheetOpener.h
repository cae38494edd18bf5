#pragma once

#include "core/tasks/TaskStatus.h"
#include "ui/tasks/CalendarSlot.h"
#include "ui/tasks/TaskPorts.h"

#include <functional>
#include <optional>

class QWidget;

namespace mirvo {

// How the planning views open the new-task sheet (from a drawn slot, a lane, the toolbar) without
// knowing it. `closed` runs when the sheet is gone, whether a task was made or not (the week view
// reloads its events then).
namespace NewTaskSheetOpener {

struct Request
{
    TaskStatus status = TaskStatus::open;
    std::optional<CalendarSlot> slot;
};

using Opener = std::function<void(
    const NewTaskPorts &ports, QWidget *parent, const Request &request, std::function<void()> closed)>;

// Puts another opener in the sheet's place (tests); an empty one gives the sheet back.
void setOpener(Opener opener);
// Opens the sheet without waiting for it.
void open(
    const NewTaskPorts &ports, QWidget *parent, const Request &request, std::function<void()> closed = {});

} // namespace NewTaskSheetOpener

} // namespace mirvo
