#include "ui/tasks/rows/TaskRow.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

namespace mirvo {

TaskRow::TaskRow(AppState &state, const VaultTask &task, bool showsSource)
    : m_state(state)
    , m_task(task)
    , m_showsSource(showsSource)
{ }

int TaskRow::heightForWidth(int, const QWidget &view) const
{
    return QFontMetrics(view.font()).height() + 14;
}

void TaskRow::paint(QPainter &painter, const QRect &rect, const QWidget &, bool) const
{
    painter.drawText(rect.adjusted(10, 7, -10, -7), Qt::AlignLeft | Qt::AlignVCenter, m_task.title);
}

TaskRow::Part TaskRow::partAt(const QRect &, QPoint, const QWidget &) const
{
    return Part::row;
}

QString TaskRow::toolTip(Part) const
{
    return {};
}

} // namespace mirvo
