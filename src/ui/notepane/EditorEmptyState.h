#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace mirvo {

class OpenNote;
class VaultRuntimes;

// What the editor pane shows while no note is open: a short text and the "New note" command, so
// that nothing can be typed where no note would keep it. Without a vault a new note has no place:
// the command is not offered then, and the text points to the sidebar, where a folder is chosen.
class EditorEmptyState : public QWidget
{
    Q_OBJECT
public:
    EditorEmptyState(OpenNote &note, VaultRuntimes &vaults, QWidget *parent = nullptr);

    QPushButton &newNoteButton() { return *m_newNote; }
    QLabel &hint() { return *m_hint; }

private:
    void followVaults();

    VaultRuntimes &m_vaults;
    QLabel *m_hint = nullptr;
    QPushButton *m_newNote = nullptr;
};

} // namespace mirvo
