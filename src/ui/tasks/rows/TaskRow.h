#pragma once

#include "core/tasks/VaultTask.h"

#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace mirvo {

class AppState;

// One task as a row of a task list, drawn rather than built from widgets so that a list of ten
// thousand tasks costs only the rows on screen: status button, title, status and priority badges,
// due date or times, optionally the line naming its note, and the calendar mark of a linked task.
// The list view that shows rows asks a row for its height, draws it, and asks which part of it lies
// under the pointer.
class TaskRow
{
public:
    enum class Part { row, statusButton, calendarMark };

    TaskRow(AppState &state, const VaultTask &task, bool showsSource);

    // Height of the row at the given width, with the fonts and palette of `view`.
    int heightForWidth(int width, const QWidget &view) const;
    void paint(QPainter &painter, const QRect &rect, const QWidget &view, bool hovering) const;
    Part partAt(const QRect &rect, QPoint pos, const QWidget &view) const;
    QString toolTip(Part part) const;

private:
    AppState &m_state;
    VaultTask m_task;
    bool m_showsSource;
};

} // namespace mirvo
