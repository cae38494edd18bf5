#include "ui/editor/view/EditorHost.h"

#include "core/appstate/ConfigPort.h"
#include "core/appstate/EditorView.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "recording/notes/NoteRecording.h"
#include "ui/editor/EditorPorts.h"
#include "ui/editor/view/CheckboxTextView.h"
#include "ui/recording/RecordingServices.h"

namespace mirvo {

EditorHost &EditorHost::shared()
{
    static EditorHost host;
    return host;
}

CheckboxTextView *EditorHost::view(const EditorPorts &ports)
{
    if (m_view && m_boundNote == &ports.note) {
        // The roads of the latest assembly are the ones taken: a pane built again with a
        // recording road or another link opener hands them on to the editor it finds.
        m_view->setPorts(ports);
        ports.activeEditor.set(m_view);
        return m_view;
    }
    // An editor of another state that no pane holds any more goes; one still shown stays with
    // its pane.
    if (m_view && !m_view->parent())
        delete m_view.data();
    m_boundNote = &ports.note;
    auto *view = new CheckboxTextView;
    m_view = view;
    // The state may end before the editor: its parts are reached only while they live.
    QPointer<ConfigPort> config(&ports.config);
    QPointer<StatusModel> status(&ports.status);
    QPointer<Navigation> navigation(&ports.navigation);
    QPointer<IndexResults> index(&ports.index);
    QPointer<OpenNote> note(&ports.note);
    view->bind(&ports.note, &ports.activeEditor, [config] {
        EditorOptions o;
        if (!config)
            return o;
        o.liveRender = config->config().liveRender.value_or(true);
        o.editorMaxWidth = config->config().editorMaxWidth;
        return o;
    });
    EditorCommandHooks hooks;
    hooks.status = [status](const QString &text) {
        if (status)
            status->setText(text);
    };
    hooks.showDrawingPicker = [navigation] {
        if (navigation)
            navigation->setShowDrawingPicker(true);
    };
    // The "record" command and the microphone typed alone on a line put a waiting recording box
    // into the note; where the state has no recording road they do nothing. The road is looked up
    // at each use, in the ports the editor holds then.
    QPointer<CheckboxTextView> self(view);
    const auto startRecording = [self] {
        const EditorPorts *p = self ? self->ports() : nullptr;
        if (RecordingServices *services = p && p->recording ? p->recording() : nullptr)
            services->noteRecording().startRecordingBlock();
    };
    hooks.startRecording = startRecording;
    view->keys().typingRules().setRecordingHook(startRecording);
    view->setCommandHooks(std::move(hooks));
    EditorCompletion::Sources sources;
    sources.notes = [index]() -> const QList<NoteMeta> * { return index ? &index->allNotes() : nullptr; };
    sources.open = [note](const QString &path) {
        if (note)
            note->open(path);
    };
    sources.status = [status](const QString &text) {
        if (status)
            status->setText(text);
    };
    view->completion().setSources(std::move(sources));
    // Popovers move linked events, show them and report on the status line; links and the
    // recording box take the roads the shell laid.
    view->setPorts(ports);
    QObject::connect(
        &ports.note, &OpenNote::editorReloadTokenChanged, view, [view] { view->updateFromState(); });
    QObject::connect(&ports.note, &OpenNote::selectedFileChanged, view, [view] { view->updateFromState(); });
    QObject::connect(&ports.note, &OpenNote::scrollToLineChanged, view, [view, note] {
        if (!note)
            return;
        view->updateFromState();
        if (const auto line = note->scrollToLine())
            view->scrollToLine(*line);
    });
    QObject::connect(&ports.config, &ConfigPort::configChanged, view, [view] { view->updateFromState(); });
    return view;
}

} // namespace mirvo
