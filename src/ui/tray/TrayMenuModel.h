#pragma once

#include "core/tasks/VaultTask.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

// What the tray menu shows, apart from the widgets that show it: today's events, today's tasks
// and the actions, rebuilt whole each time.
class TrayMenuModel
{
public:
    enum class Kind { header, item, separator };
    enum class Action { none, openTask, openEvent, block, sync, refresh, quit };

    struct Entry
    {
        Kind kind = Kind::item;
        QString title;
        bool enabled = false;
        Action action = Action::none;
        QString shortcut; // "Ctrl+B"; empty for none
        QString toolTip;
        QString file; // the note an openTask entry opens
        QString event; // the event an openEvent entry shows: its identifier, "@" and today
    };

    struct Event
    {
        QString start; // "HH:mm"
        QString end;
        std::optional<QString> title;
        QString calendarTitle;
        QString identifier; // the external identifier, else the store's own; empty: cannot be shown
    };

    struct Input
    {
        QString today; // "yyyy-MM-dd"
        QList<Event> events;
        QList<VaultTask> tasks; // the vault index, in index order
        std::function<QString(const QString &)> relativePath;
        QString targetCalendarName;
    };

    static QList<Entry> build(const Input &input);

    // "✓" with an event, "○" with a start time, "·" otherwise.
    static QString mark(const VaultTask &task);
};

} // namespace mirvo
