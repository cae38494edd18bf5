/*
 * Offers a switch and a command for the open note and passes both on to the objects it was given.
 * The menu keeps no copy of the note's state: follow() reads it again before the menu shows and
 * after the switch is used. The conversion gets a callback that asks the user, so the count and
 * the folder in the question come from the conversion itself.
 */
#include "ui/notepane/PropertiesMenu.h"

#include "core/appstate/FrontmatterEdits.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/TaskNoteConversion.h"
#include "core/i18n/Counted.h"
#include "core/i18n/Localization.h"
#include "ui/style/PlainText.h"

#include <QMessageBox>
#include <QPushButton>

namespace mirvo {

PropertiesMenu::PropertiesMenu(
    OpenNote &note, FrontmatterEdits &frontmatter, TaskNoteConversion &conversion, QWidget *parent)
    : QMenu(parent)
    , m_note(note)
    , m_frontmatter(frontmatter)
    , m_conversion(conversion)
{
    setObjectName(QStringLiteral("notePropertiesMenu"));
    m_tasks = addAction(L("Show tasks in lists"));
    m_tasks->setCheckable(true);
    addSeparator();
    m_convert = addAction(L("Convert tasks to notes…"));
    connect(m_convert, &QAction::triggered, this, [this] {
        const auto &opened = m_note.openedFile();
        if (!opened)
            return;
        // The question belongs to the window behind the menu; without a parent widget it has no
        // owner.
        QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
        m_conversion.convertAllTasksToNotes(*opened,
            [owner](int count, const QString &folder) { return confirmConversion(owner, count, folder); });
    });
    // Connected to triggered rather than toggled: setChecked() in follow() does not emit
    // triggered, so refreshing the switch never writes to the note.
    connect(m_tasks, &QAction::triggered, this, [this](bool on) {
        const auto &opened = m_note.openedFile();
        if (opened)
            m_frontmatter.setNoteTasksEnabled(on, *opened);
        // The click has already flipped the check mark. Reading the frontmatter back resets it
        // when nothing was written.
        follow();
    });
    connect(this, &QMenu::aboutToShow, this, &PropertiesMenu::follow);
}

void PropertiesMenu::follow()
{
    const FrontmatterEdits::Frontmatter &f = m_frontmatter.frontmatter();
    m_tasks->setChecked(f.tasksEnabled);
    // A malformed block holds back only the switch; the conversion needs no more than an open
    // file.
    m_tasks->setEnabled(m_note.openedFile() && !f.problem);
    m_convert->setEnabled(m_note.openedFile().has_value());
}

bool PropertiesMenu::confirmConversion(QWidget *parent, int count, const QString &folder)
{
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("convertTasksAlert"));
    box.setIcon(QMessageBox::Question);
    box.setText(Lcount(count, "Convert %lld task to a note?", "Convert %lld tasks to notes?"));
    box.setInformativeText(L("Every line becomes a note in “%@” with status, date, time and priority in the "
                             "frontmatter. This note keeps a link without a checkbox for each task.",
        folder));
    PlainText::plain(box);
    QPushButton *convert = box.addButton(L("Convert"), QMessageBox::AcceptRole);
    box.addButton(L("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(convert);
    box.exec();
    // Cancel, Escape and closing the box all come out as false.
    return box.clickedButton() == convert;
}

} // namespace mirvo
