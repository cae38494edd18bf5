#pragma once

#include "core/tasks/VaultTask.h"
#include "ui/tasks/TaskPorts.h"

#include <QDate>
#include <QDateTime>
#include <QRect>

class QMenu;
class QWidget;

namespace mirvo {

// The actions every row or card that shows one task offers: its context menu (status, priority,
// date, calendar, note and navigation) and the small popover for choosing a due date. Every action
// goes through the task operations, which report their own outcome.
namespace TaskActions {

// The task's context menu, parented to `view`; `rect` is where the task is drawn in `view` (the
// date popover opens beside it). The caller shows and deletes the menu.
QMenu *menu(const TaskActionPorts &ports, const VaultTask &task, QWidget *view, const QRect &rect);
// Opens the due-date popover beside `rect` of `view`, on the task's date (today when it has none).
void openDatePicker(const TaskActionPorts &ports, const VaultTask &task, QWidget *view, const QRect &rect);

// The day `days` calendar days after the day of `now` in local time: the last day of a month and
// one day give the first of the next, whatever the time of day or a clock change in between.
QDate offsetDay(const QDateTime &now, int days);

} // namespace TaskActions

} // namespace mirvo
