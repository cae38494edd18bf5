// The context menu of EventBlockView. Its actions carry copies of what they need (the ports and the
// event), since choosing one may refresh the planning and rebuild the block that opened the menu.
#include "ui/planning/blocks/EventBlockView.h"

#include "core/appstate/BlockEdits.h"
#include "core/appstate/MeetingNotes.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/RecordingSlot.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/appstate/TimeBlocking.h"
#include "core/calendar/MeetingLinks.h"
#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>

namespace mirvo {

namespace {

QAction *addItem(QMenu &menu, const QString &text, const QString &symbol = {})
{
    QAction *action = menu.addAction(text);
    if (!symbol.isEmpty())
        action->setIcon(SymbolIcons::icon(symbol, menu.palette().color(QPalette::WindowText)));
    return action;
}

QMenu *addSubmenu(QMenu &menu, const QString &text, const QString &symbol)
{
    QMenu *sub = menu.addMenu(SymbolIcons::icon(symbol, menu.palette().color(QPalette::WindowText)), text);
    return sub;
}

// Drops only the last suffix: "Plan.v2.md" becomes "Plan.v2".
QString baseName(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

} // namespace

void EventBlockView::contextMenuEvent(QContextMenuEvent *event)
{
    // Lives on the stack without a parent, so deleting the block while the menu is open does not
    // delete the menu too. After `exec` returns only the event is used, not the block.
    QMenu menu;
    fillContextMenu(menu);
    menu.exec(event->globalPos());
    event->accept();
}

// Items that need the block itself use it as the connection's context and fall away with it. The
// others use the menu as context and capture copies, so they work even if the block is already
// gone.
void EventBlockView::fillContextMenu(QMenu &menu)
{
    const EventPorts ports = m_ports;
    const platform::CalendarEvent event = m_event;
    connect(addItem(menu, L("View event"), QStringLiteral("eye")), &QAction::triggered, this,
        [this] { showPreview(); });
    if (isEditable()) {
        QMenu *moveTo = addSubmenu(menu, L("Move to"), QStringLiteral("calendar"));
        // Adds one entry to the submenu. `go` runs with the block as context, since each entry
        // calls one of its move methods.
        const auto day = [this, moveTo](const QString &text, auto go) {
            connect(addItem(*moveTo, text), &QAction::triggered, this, go);
        };
        // `now()` is read when the entry is chosen, not when the menu is filled, so a menu left
        // open past midnight still means the current day.
        day(L("Today"), [this] { moveToDay(now()); });
        day(L("Tomorrow"), [this] { moveToDay(1, now()); });
        // This entry and the next count from the event's own day, the two above from the clock.
        // For an event on 10 March with today being 3 March, "Tomorrow" leads to 4 March and "One
        // day later" to 11 March.
        day(L("One day later"), [this] { moveToDay(1, m_event.start); });
        day(L("One week later"), [this] { moveToDay(7, m_event.start); });
        moveTo->addSeparator();
        day(L("Choose date…"), [this] { showMovePickerSoon(); });
    }
    // The entry appears only when a meeting link is found in the event.
    if (const auto link = MeetingLinks::meetingURL(event)) {
        const QUrl url = *link;
        connect(addItem(menu, L("Join"), QStringLiteral("video")), &QAction::triggered, &menu,
            [url] { QDesktopServices::openUrl(url); });
    }
    menu.addSeparator();

    // Decides between two sets of entries: without a note the menu offers to create one, with a
    // note it offers to open it.
    const std::optional<QString> note = ports.meetingNotes.noteForEvent(event);
    // While a recording runs, neither branch below offers to start another.
    const bool recording = ports.recording.recordingNote().has_value();
    if (!note) {
        QMenu *newNote = addSubmenu(menu, L("New note"), QStringLiteral("square.and.pencil"));
        const QList<QString> templates = ports.meetingNotes.templateFiles();
        for (const QString &file : templates) {
            connect(addItem(*newNote, baseName(file)), &QAction::triggered, &menu,
                [ports, event, file] { ports.meetingNotes.createMeetingNote(event, file); });
        }
        // With no template files the submenu would be empty, so it gets a single entry that passes
        // no template.
        if (templates.isEmpty()) {
            connect(addItem(*newNote, L("Default template")), &QAction::triggered, &menu,
                [ports, event] { ports.meetingNotes.createMeetingNote(event, std::nullopt); });
        }
        if (!recording) {
            connect(addItem(menu, L("Create note and record"), QStringLiteral("mic")), &QAction::triggered,
                &menu, [ports, event] { ports.createMeetingNoteAndRecord(event); });
        }
    } else {
        const QString path = *note;
        connect(addItem(menu, L("Open note: %@", baseName(path)), QStringLiteral("doc.text")),
            &QAction::triggered, &menu, [ports, path] { ports.note.open(path); });
        if (!recording) {
            connect(addItem(menu, L("Start recording"), QStringLiteral("mic")), &QAction::triggered, &menu,
                [ports, event] { ports.createMeetingNoteAndRecord(event); });
        }
    }

    // The task is copied as it is while the menu is being filled, and the three entries act on
    // that copy.
    if (const std::optional<VaultTask> task = linkedTask()) {
        const VaultTask linked = *task;
        menu.addSeparator();
        // Only the label depends on the status; both wordings trigger the same toggle. A status
        // other than done reads "Complete task".
        connect(addItem(menu, linked.status == TaskStatus::done ? L("Mark as open") : L("Complete task")),
            &QAction::triggered, &menu, [ports, linked] { ports.taskEdits.toggleTaskDone(linked); });
        // Opens the task's file at the line the task stands on.
        connect(addItem(menu, L("Go to task")), &QAction::triggered, &menu,
            [ports, linked] { ports.note.open(linked.file, linked.lineIndex); });
        connect(addItem(menu, L("Remove from calendar")), &QAction::triggered, &menu,
            [ports, linked] { ports.timeBlocking.unscheduleTask(linked); });
    }

    // Asked apart from the note lookup above, so this entry can appear whether or not a note was
    // found.
    if (ports.meetingNotes.hasEventBacklink(event)) {
        menu.addSeparator();
        connect(addItem(menu, L("Remove backlink from event")), &QAction::triggered, &menu,
            [ports, event] { ports.meetingNotes.removeEventBacklink(event); });
    }
}

} // namespace mirvo
