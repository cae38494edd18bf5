#include "ui/editor/view/EditorHost.h"

#include "core/appstate/AppState.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "recording/notes/NoteRecording.h"
#include "ui/editor/view/CheckboxTextView.h"
#include "ui/recording/RecordingServices.h"

namespace mirvo {

EditorHost &EditorHost::shared()
{
    static EditorHost host;
    return host;
}

CheckboxTextView *EditorHost::view(AppState &state, RecordingServices *recording)
{
    if (m_view && m_boundState == &state) {
        if (recording)
            m_view->setRecordingServices(recording);
        state.activeEditor().set(m_view);
        return m_view;
    }
    // An editor of another state that no pane holds any more goes; one still shown stays with
    // its pane.
    if (m_view && !m_view->parent())
        delete m_view.data();
    m_boundState = &state;
    auto *view = new CheckboxTextView;
    m_view = view;
    QPointer<AppState> weak(&state);
    view->bind(&state.note(), &state.activeEditor(), [weak] {
        EditorOptions o;
        if (!weak)
            return o;
        o.liveRender = weak->config().liveRender.value_or(true);
        o.editorMaxWidth = weak->config().editorMaxWidth;
        return o;
    });
    EditorCommandHooks hooks;
    hooks.status = [weak](const QString &text) {
        if (weak)
            weak->status().setText(text);
    };
    hooks.showDrawingPicker = [weak] {
        if (weak)
            weak->navigation().setShowDrawingPicker(true);
    };
    // The "record" command and the microphone typed alone on a line put a waiting recording box
    // into the note; where the editor has no recording road they do nothing.
    view->setRecordingServices(recording);
    const auto startRecording = [editor = QPointer<CheckboxTextView>(view)] {
        if (RecordingServices *services = editor ? editor->recordingServices() : nullptr)
            services->noteRecording().startRecordingBlock();
    };
    hooks.startRecording = startRecording;
    view->keys().typingRules().setRecordingHook(startRecording);
    view->setCommandHooks(std::move(hooks));
    EditorCompletion::Sources sources;
    sources.notes
        = [weak]() -> const QList<NoteMeta> * { return weak ? &weak->index().allNotes() : nullptr; };
    sources.open = [weak](const QString &path) {
        if (weak)
            weak->note().open(path);
    };
    sources.status = [weak](const QString &text) {
        if (weak)
            weak->status().setText(text);
    };
    view->completion().setSources(std::move(sources));
    // Popovers move linked events, show them and report on the status line.
    view->setAppState(&state);
    OpenNote &note = state.note();
    QObject::connect(&note, &OpenNote::editorReloadTokenChanged, view, [view] { view->updateFromState(); });
    QObject::connect(&note, &OpenNote::selectedFileChanged, view, [view] { view->updateFromState(); });
    QObject::connect(&note, &OpenNote::scrollToLineChanged, view, [view, weak] {
        if (!weak)
            return;
        view->updateFromState();
        if (const auto line = weak->note().scrollToLine())
            view->scrollToLine(*line);
    });
    QObject::connect(&state, &AppState::configChanged, view, [view] { view->updateFromState(); });
    return view;
}

} // namespace mirvo
