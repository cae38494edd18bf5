#pragma once

#include "../PreviewRig.h"
#include "core/appstate/TimelineModel.h"
#include "ui/planning/timeline/DayTimeline.h"
#include "ui/planning/timeline/HourGrid.h"
#include "ui/shell/PlanningPortsOf.h"

#include <QScrollArea>
#include <QScrollBar>

#include <memory>

namespace mirvo::test {

// The day timeline of a state over a temporary vault and calendar store, shown at a fixed size and
// laid out.
struct TimelineRig : PreviewRig
{
    std::unique_ptr<DayTimeline> timeline;

    DayTimeline &show(QSize size = QSize(360, 700))
    {
        timeline = std::make_unique<DayTimeline>(planningPortsOf(*state), state->timeline());
        timeline->resize(size);
        timeline->show();
        settle();
        return *timeline;
    }
    // Until the grid is laid out for the viewport's size and the queued scroll has run.
    void settle() const
    {
        EXPECT_TRUE(turnUntil([&] {
            return grid().has_value()
                && timeline->hourGrid().width() == timeline->scrollArea().viewport()->width();
        }));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    const std::optional<DayGrid> &grid() const { return timeline->hourGrid().grid(); }
    int scrollValue() const { return timeline->scrollArea().verticalScrollBar()->value(); }
    static QDateTime todayAt(int hour, int minute = 0)
    {
        return QDateTime(QDate::currentDate(), QTime(hour, minute));
    }
    static QString todayText(int hour, int minute = 0)
    {
        return todayAt(hour, minute).toString("yyyy-MM-dd HH:mm");
    }
};

} // namespace mirvo::test
