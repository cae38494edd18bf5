#pragma once

#include "PopoverRig.h"
#include "ui/kit/ApplyCancelRow.h"
#include "ui/planning/EventDatePopover.h"
#include "ui/planning/EventLocationPopover.h"
#include "ui/planning/EventRepeatPopover.h"
#include "ui/planning/EventTimePopover.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include <functional>
#include <string>

namespace mirvo::test::steps {

using Step = std::function<void(PopoverRig &)>;

// Each step opens a popover on the preview's one event value and fields, as the preview does, and
// applies it.
inline Step moveTo(QDate day)
{
    return [day](PopoverRig &rig) {
        EventDatePopover popover(rig.state->blockEdits(), rig.event, rig.fields);
        popover.applyDate(platform::LocalTime::at(day, QTime(0, 0)));
    };
}

inline Step startAt(QTime time, platform::CalendarSpan span)
{
    return [time, span](PopoverRig &rig) {
        rig.fields.span = span;
        EventTimePopover popover(rig.state->blockEdits(), rig.event, rig.fields);
        popover.startEdit()->setTime(time);
        QTest::mouseClick(popover.buttons()->applyButton(), Qt::LeftButton);
    };
}

inline Step placeAt(const QString &location)
{
    return [location](PopoverRig &rig) {
        EventLocationPopover popover(rig.state->blockEdits(), rig.event, rig.fields);
        popover.field()->setText(location);
        QTest::mouseClick(popover.buttons()->applyButton(), Qt::LeftButton);
    };
}

inline Step removeLocation()
{
    return [](PopoverRig &rig) {
        EventLocationPopover popover(rig.state->blockEdits(), rig.event, rig.fields);
        QTest::mouseClick(popover.removeButton(), Qt::LeftButton);
    };
}

inline Step repeatWeekly(std::optional<QDate> until = std::nullopt)
{
    return [until](PopoverRig &rig) {
        EventRepeatPopover popover(rig.state->blockEdits(), rig.event, rig.fields);
        popover.repeatPicker()->setCurrentIndex(3);
        if (until) {
            popover.endsOn()->setChecked(true);
            popover.lastDay()->setDate(*until);
        }
        QTest::mouseClick(popover.buttons()->applyButton(), Qt::LeftButton);
    };
}

// A row of edits on the block "Standup": a weekly series from Monday 13 July 2026 at 09:00, or a
// single block then; the steps, and what the test reads back after them.
struct StandupRow
{
    const char *name;
    bool weekly; // a weekly series, else the single block
    QDate shown; // the occurrence the preview shows
    QList<Step> steps;
    QStringList expected;
};

// Saves the row's block and shows it in the preview: the single block, or the series' occurrence on
// the row's day.
inline void showStandup(PopoverRig &rig, const StandupRow &row)
{
    platform::CalendarEvent first = row.weekly ? weekly("Standup", "2026-07-13 09:00", "2026-07-13 09:30")
                                               : block("Standup", "2026-07-13 09:00", "2026-07-13 09:30");
    first = rig.show(first);
    if (row.weekly)
        rig.showOccurrence(first.externalIdentifier, row.shown);
}

// The row's name as the name of its test.
inline std::string rowName(const testing::TestParamInfo<StandupRow> &row)
{
    return row.param.name;
}

} // namespace mirvo::test::steps
