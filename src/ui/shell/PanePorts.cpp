/*
 * Fills the port structs of the panes from one AppState, so that the panes take just the parts
 * they use. Some ports nest others: the export ports go into the sidebar's and the folder list's,
 * and the folder list's into the note pane's. The values are matched by position, so their order
 * here must follow the structs. Callbacks keep a pointer to the state, which must therefore
 * outlive the ports.
 */
#include "ui/shell/PanePorts.h"

#include "core/appstate/AppState.h"
#include "core/appstate/VaultOnboarding.h"
#include "core/vault/Vault.h"
#include "ui/editor/view/EditorHost.h"
#include "ui/recording/RecordingsLibraryView.h"
#include "ui/shell/EditorPortsOf.h"
#include "ui/shell/RecordingPortsOf.h"
#include "ui/shell/TaskPortsOf.h"
#include "ui/tasks/overview/TaskOverviewView.h"

namespace mirvo {

namespace {

std::function<Vault()> primaryVault(AppState &state)
{
    // Asks the state on each call, so a caller gets the vault that is current then, not the one at
    // the time the ports were filled.
    return [s = &state] { return s->vault(); };
}

} // namespace

ExportPorts exportPortsOf(AppState &state)
{
    return { state, state.note(), state.status() };
}

FolderListPorts folderListPortsOf(AppState &state)
{
    return { state.navigation(), state.note(), state.index(), state.noteLists(), state.itemIcons(),
        state.files(), state.archive(), state.capture(), exportPortsOf(state) };
}

SidebarPorts sidebarPortsOf(AppState &state)
{
    AppState *s = &state;
    return { state, state.scheduler(), state.navigation(), state.note(), state.index(), state.vaults(),
        state.vaultList(), state.search(), state.itemIcons(), state.files(), state.archive(),
        state.frontmatter(), exportPortsOf(state), primaryVault(state),
        { [s](const QString &folder) { VaultOnboarding(*s).adoptVaultFolder(folder); },
            [s] { VaultOnboarding(*s).createExampleVault(); } } };
}

NotePanePorts notePanePortsOf(AppState &state, RecordingServices *recording)
{
    // The views below are made only when their callback runs; `recording` is handed on as it is,
    // null included.
    AppState *s = &state;
    return { state.note(), state.navigation(), state.index(), state.vaults(), state.vaultList(),
        state.status(), state.files(), state.archive(), state.itemIcons(), state.frontmatter(),
        state.taskNoteConversion(), primaryVault(state), folderListPortsOf(state),
        [s, recording] { return EditorHost::shared().view(editorPortsOf(*s, recording)); },
        [s](QWidget *parent) { return new TaskOverviewView(taskPortsOf(*s), parent); },
        [s, recording](QWidget *parent) {
            return new RecordingsLibraryView(recordingPortsOf(*s, recording), true, parent);
        } };
}

DrawingPorts drawingPortsOf(AppState &state)
{
    return { state.navigation(), state.files(), state.activeEditor(), primaryVault(state) };
}

} // namespace mirvo
