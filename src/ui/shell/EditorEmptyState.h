#pragma once

#include <QWidget>

class QPushButton;

namespace mirvo {

class OpenNote;

// What the editor pane shows while no note is open: a short text and the "New note" command, so
// that nothing can be typed where no note would keep it.
class EditorEmptyState : public QWidget
{
    Q_OBJECT
public:
    explicit EditorEmptyState(OpenNote &note, QWidget *parent = nullptr);

    QPushButton &newNoteButton() { return *m_newNote; }

private:
    QPushButton *m_newNote = nullptr;
};

} // namespace mirvo
