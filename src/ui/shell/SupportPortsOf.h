#pragma once

#include "ui/support/DiagnosticsPorts.h"

namespace mirvo {

class AppState;

// The parts of the state the diagnostics read, filled from the state.
DiagnosticsPorts diagnosticsPortsOf(AppState &state);

} // namespace mirvo
