#pragma once

#include "ui/planning/PlanningPorts.h"

namespace mirvo {

class AppState;

// The planning room's ports, filled from the state's parts.
EventPorts eventPortsOf(AppState &state);
PlanningPorts planningPortsOf(AppState &state);

} // namespace mirvo
