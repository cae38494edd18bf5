#pragma once

#include <QPointer>

namespace mirvo {

class CheckboxTextView;
class OpenNote;
struct EditorPorts;

// Keeps the one editor of the process. Whoever shows the open note asks for it here and gets the
// same widget every time for the same note, so that text, caret, undo history and scroll position
// survive every rebuild of the pane around it.
class EditorHost
{
public:
    static EditorHost &shared();

    // The editor for the ports' note, built on the first call and handed back on later ones (taken
    // out of its old parent by whoever adds it to a layout). Asking for another note (another
    // state's) builds a new editor for that one.
    CheckboxTextView *view(const EditorPorts &ports);

private:
    QPointer<CheckboxTextView> m_view;
    QPointer<OpenNote> m_boundNote;
};

} // namespace mirvo
