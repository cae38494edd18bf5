/*
 * Bundles the state itself and five of its parts; the values go in by position, so their order
 * matters.
 */
#include "ui/shell/SupportPortsOf.h"

#include "core/appstate/AppState.h"

namespace mirvo {

DiagnosticsPorts diagnosticsPortsOf(AppState &state)
{
    return { state, state.index(), state.tasks(), state.vaults(), state.frontmatter(), state.status() };
}

} // namespace mirvo
