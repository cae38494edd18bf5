#pragma once

#include "ui/tasks/TaskPorts.h"

namespace mirvo {

class AppState;

// The task views' parts, taken from the state that owns them.
TaskPorts taskPortsOf(AppState &state);
NewTaskPorts newTaskPortsOf(AppState &state);

} // namespace mirvo
