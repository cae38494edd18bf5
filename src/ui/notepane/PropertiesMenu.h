#pragma once

#include <QMenu>

class QAction;

namespace mirvo {

class FrontmatterEdits;
class OpenNote;
class TaskNoteConversion;

// The note-wide settings behind the "…" button of the note header: whether the note's tasks appear
// in the task lists, and turning its task lines into task notes (after asking). Every change goes through the
// state's frontmatter writer; a malformed block leaves the switch disabled (the header says why).
class PropertiesMenu : public QMenu
{
    Q_OBJECT
public:
    PropertiesMenu(OpenNote &note, FrontmatterEdits &frontmatter, TaskNoteConversion &conversion,
        QWidget *parent = nullptr);

    QAction &tasksToggle() { return *m_tasks; }
    QAction &convertTasks() { return *m_convert; }
    // Reads the switch and its availability from the open note.
    void follow();
    // Asks before every task line of the note becomes a task note; true for "Convert".
    static bool confirmConversion(QWidget *parent, int count, const QString &folder);

private:
    OpenNote &m_note;
    FrontmatterEdits &m_frontmatter;
    TaskNoteConversion &m_conversion;
    QAction *m_tasks = nullptr;
    QAction *m_convert = nullptr;
};

} // namespace mirvo
