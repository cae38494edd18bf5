#pragma once

#include <QPointer>

namespace mirvo {

class AppState;
class CheckboxTextView;
class RecordingServices;

// Keeps the one editor of the process. Whoever shows the open note asks for it here and gets the
// same widget every time for the same state, so that text, caret, undo history and scroll
// position survive every rebuild of the pane around it.
class EditorHost
{
public:
    static EditorHost &shared();

    // The editor for the state, built on the first call and handed back on later ones (taken out
    // of its old parent by whoever adds it to a layout). Asking for another state builds a new
    // editor for that one. The editor's recording works through `recording`, when one is given.
    CheckboxTextView *view(AppState &state, RecordingServices *recording = nullptr);

private:
    QPointer<CheckboxTextView> m_view;
    QPointer<AppState> m_boundState;
};

} // namespace mirvo
