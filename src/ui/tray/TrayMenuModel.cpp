/*
 * Builds the tray menu as a flat list of entries: the day's events, the open tasks dated today,
 * then the commands. Each section opens with a header entry and gets a disabled placeholder row
 * when it has nothing to list. The small helpers fix which fields an entry of a given kind
 * carries, so build() only decides what goes in and in which order.
 */
#include "ui/tray/TrayMenuModel.h"

#include "core/i18n/Localization.h"

namespace mirvo {

namespace {
using Entry = TrayMenuModel::Entry;
using Kind = TrayMenuModel::Kind;
using Action = TrayMenuModel::Action;

Entry header(const QString &title)
{
    return Entry { Kind::header, title, false, Action::none, {}, {}, {}, {} };
}

Entry disabled(const QString &title)
{
    return Entry { Kind::item, title, false, Action::none, {}, {}, {}, {} };
}

Entry separator()
{
    return Entry { Kind::separator, {}, false, Action::none, {}, {}, {}, {} };
}

Entry action(const QString &title, Action a, const char *shortcut)
{
    return Entry { Kind::item, title, true, a, QString::fromLatin1(shortcut), {}, {}, {} };
}

// An end without a start is not shown. A task with start 15:30 and end 16:00 reads "○ Angebot
// 15:30-16:00".
QString taskTitle(const VaultTask &t)
{
    QString title = TrayMenuModel::mark(t) + u' ' + t.displayTitle();
    if (t.start) {
        title += QStringLiteral("  ") + *t.start;
        if (t.end)
            title += u'-' + *t.end;
    }
    return title;
}
} // namespace

QString TrayMenuModel::mark(const VaultTask &task)
{
    // The order matters: a task with an event usually has a start time too, and the event has to
    // win.
    if (task.eventID)
        return QStringLiteral("✓");
    if (task.start)
        return QStringLiteral("○");
    return QStringLiteral("·");
}

QList<TrayMenuModel::Entry> TrayMenuModel::build(const Input &input)
{
    QList<Entry> menu;
    menu << header(L("Events — %@", input.today));
    for (const Event &e : input.events) {
        Entry entry = disabled(e.start + QStringLiteral("–") + e.end + QStringLiteral("  ")
            + e.title.value_or(QStringLiteral("?")) + QStringLiteral("  [") + e.calendarTitle + u']');
        if (!e.identifier.isEmpty()) {
            entry.enabled = true;
            entry.action = Action::openEvent;
            // Names today's occurrence of a series; a single event is found by its identifier alone.
            entry.event = e.identifier + u'@' + input.today;
        }
        menu << entry;
    }
    if (input.events.isEmpty())
        menu << disabled(L("(none)"));

    menu << separator() << header(L("Tasks today"));
    // Counted apart because tasks holds the whole index: it can be full while none is open and
    // dated today.
    qsizetype listed = 0;
    for (const VaultTask &t : input.tasks) {
        if (t.date != input.today || t.status == TaskStatus::done)
            continue;
        // relativePath is called for each listed task, so it must be set; an empty std::function
        // would throw here.
        menu << Entry { Kind::item, taskTitle(t), true, Action::openTask, {},
            L("Open %@", input.relativePath(t.file)), t.file, {} };
        ++listed;
    }
    if (listed == 0)
        menu << disabled(L("(none)"));

    menu << separator() << action(L("Block today → %@", input.targetCalendarName), Action::block, "Ctrl+B")
         << action(L("Sync with calendar"), Action::sync, "Ctrl+S")
         << action(L("Refresh"), Action::refresh, "Ctrl+R") << separator()
         << action(L("Quit Mirvo"), Action::quit, "Ctrl+Q");
    return menu;
}

} // namespace mirvo
