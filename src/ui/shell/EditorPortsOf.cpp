/*
 * Hands the editor its parts of the state, taken once at the call, and three callbacks that look
 * up their target at each use. The callbacks hold guarded pointers, so they answer null or false
 * once the target is destroyed.
 */
#include "ui/shell/EditorPortsOf.h"

#include "core/appstate/AppState.h"
#include "ui/planning/EventPreviewCard.h"
#include "ui/recording/MediaPlayerChoice.h"
#include "ui/recording/RecordingServices.h"
#include "ui/shell/PlanningPortsOf.h"

#include <QPointer>

namespace mirvo {

EditorPorts editorPortsOf(AppState &state, RecordingServices *recording)
{
    QPointer<AppState> weak(&state);
    return EditorPorts {
        .note = state.note(),
        .activeEditor = state.activeEditor(),
        .config = state,
        .status = state.status(),
        .navigation = state.navigation(),
        .index = state.index(),
        .blockEdits = state.blockEdits(),
        .recording
        = [road = QPointer<RecordingServices>(recording)]() -> RecordingServices * { return road; },
        .openLink
        = [weak](const QUrl &url,
              QWidget *parent) { return weak && MediaPlayerChoice::openLinkTarget(*weak, url, parent); },
        .eventPreview = [weak](const platform::CalendarEvent &event, int arrowOffset) -> QWidget * {
            // No parent is passed to the card, so the caller has to take ownership of it.
            return weak ? new EventPreviewCard(eventPortsOf(*weak), event, arrowOffset) : nullptr;
        },
    };
}

} // namespace mirvo
