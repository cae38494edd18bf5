#pragma once

#include "PreviewRig.h"
#include "ui/planning/blocks/EventBlockView.h"
#include "ui/shell/PlanningPortsOf.h"

#include <QMouseEvent>
#include <QWidget>

#include <memory>

namespace mirvo::test {

// Event blocks over the preview's temporary vault and calendar folder, each placed in a column
// widget the way the timelines place them.
struct BlockRig : PreviewRig
{
    QWidget column;

    BlockRig() { column.resize(400, 1200); }

    EventBlockView *block(const QString &id, double blockHeight = 60, std::optional<double> dayWidth = {},
        double hourHeight = 60)
    {
        const platform::CalendarEvent e = event(id);
        auto *view = new EventBlockView(
            eventPortsOf(*state), e, hourHeight, e.start, blockHeight, dayWidth, &column);
        view->setGeometry(20, 200, 160, int(blockHeight));
        return view;
    }
};

// A left-button drag as the pointer delivers it: press, a few moves with the button held (the
// global position follows the pointer, whatever the block does meanwhile), release.
inline void drag(QWidget *widget, const QPoint &from, const QPointF &by, int steps = 4)
{
    const QPointF global = widget->mapToGlobal(QPointF(from));
    const auto send
        = [widget](QEvent::Type type, const QPointF &at, Qt::MouseButton button, Qt::MouseButtons held) {
              QMouseEvent e(type, widget->mapFromGlobal(at), at, button, held, Qt::NoModifier);
              QCoreApplication::sendEvent(widget, &e);
          };
    send(QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, global + by * (double(i) / steps), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, global + by, Qt::LeftButton, Qt::NoButton);
}

inline void click(QWidget *widget, const QPoint &at)
{
    drag(widget, at, QPointF(0, 0), 0);
}

} // namespace mirvo::test
