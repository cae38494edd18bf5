#pragma once

#include "core/tasks/VaultTask.h"
#include "ui/tasks/rows/TaskRowFace.h"
#include "ui/tasks/rows/TaskRowLayout.h"

#include <QColor>
#include <QDate>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

class QPainter;
class QWidget;

namespace mirvo {

class LaneStyles;

// One task as a row of a task list, drawn rather than built from widgets so that a list of ten
// thousand tasks costs only the rows on screen: status button, title, status and priority badges,
// due date or times, optionally the line naming its note, and the calendar mark of a linked task.
// The list view that shows rows asks a row for its height, draws it, and asks which part of it lies
// under the pointer.
//
// A row keeps what it worked out: the texts it shows (until the day changes), the layout at the
// last width it was measured or drawn at, and its lane colour for the last palette.
class TaskRow
{
public:
    enum class Part { row, statusButton, calendarMark };

    TaskRow(LaneStyles &lanes, const VaultTask &task, bool showsSource);

    // Height of the row at the given width, with the fonts and palette of `view`.
    int heightForWidth(int width, const QWidget &view) const;
    void paint(QPainter &painter, const QRect &rect, const QWidget &view, bool hovering) const;
    Part partAt(const QRect &rect, QPoint pos, const QWidget &view) const;
    QString toolTip(Part part) const;

    const VaultTask &task() const { return m_task; }
    // What the row shows (its display title, badge text, pill label…) and where, at a width.
    const TaskRowFace &face() const;
    const TaskRowLayout &layout(int width) const;

    static constexpr qreal kMutedOpacity = 0.65;
    // Today's date as the rows name days by.
    static QDate today();

private:
    QColor laneColor(const QPalette &palette) const;
    void paintContent(QPainter &painter, const TaskRowLayout &l, const QPalette &palette, qreal ratio) const;

    LaneStyles *m_lanes;
    VaultTask m_task;
    bool m_showsSource;

    mutable std::optional<TaskRowFace> m_face;
    mutable TaskRowLayout m_layout;
    mutable qint64 m_paletteKey = -1;
    mutable QColor m_laneColor;
};

} // namespace mirvo
