#include "ui/notepane/PropertiesMenu.h"

#include "core/appstate/AppState.h"
#include "core/appstate/FrontmatterEdits.h"
#include "core/appstate/OpenNote.h"
#include "core/i18n/Localization.h"

namespace mirvo {

PropertiesMenu::PropertiesMenu(AppState &state, QWidget *parent)
    : QMenu(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("notePropertiesMenu"));
    m_tasks = addAction(L("Show tasks in lists"));
    m_tasks->setCheckable(true);
    addSeparator();
    m_convert = addAction(L("Convert tasks to notes…"));
    // Turning every task line of a note into task notes comes with the task views; until then the
    // entry is there but cannot be chosen.
    m_convert->setEnabled(false);
    connect(m_tasks, &QAction::triggered, this, [this](bool on) {
        const auto &note = m_state.note().openedFile();
        if (note)
            m_state.frontmatter().setNoteTasksEnabled(on, *note);
        follow();
    });
    connect(this, &QMenu::aboutToShow, this, &PropertiesMenu::follow);
}

void PropertiesMenu::follow()
{
    const FrontmatterEdits::Frontmatter &f = m_state.frontmatter().frontmatter();
    m_tasks->setChecked(f.tasksEnabled);
    m_tasks->setEnabled(m_state.note().openedFile() && !f.problem);
}

} // namespace mirvo
