#pragma once

#include "PopoverRig.h"
#include "ui/planning/ApplyCancelRow.h"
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

namespace mirvo::test::steps {

using Step = std::function<void(PopoverRig &)>;

// Each step opens a popover on the preview's one event value and fields, as the preview does, and
// applies it.
inline Step moveTo(QDate day)
{
    return [day](PopoverRig &rig) {
        EventDatePopover popover(*rig.state, rig.event, rig.fields);
        popover.applyDate(platform::LocalTime::at(day, QTime(0, 0)));
    };
}

inline Step startAt(QTime time, platform::CalendarSpan span)
{
    return [time, span](PopoverRig &rig) {
        rig.fields.span = span;
        EventTimePopover popover(*rig.state, rig.event, rig.fields);
        popover.startEdit()->setTime(time);
        QTest::mouseClick(popover.buttons()->applyButton(), Qt::LeftButton);
    };
}

inline Step placeAt(const QString &location)
{
    return [location](PopoverRig &rig) {
        EventLocationPopover popover(*rig.state, rig.event, rig.fields);
        popover.field()->setText(location);
        QTest::mouseClick(popover.buttons()->applyButton(), Qt::LeftButton);
    };
}

inline Step removeLocation()
{
    return [](PopoverRig &rig) {
        EventLocationPopover popover(*rig.state, rig.event, rig.fields);
        QTest::mouseClick(popover.removeButton(), Qt::LeftButton);
    };
}

inline Step repeatWeekly(std::optional<QDate> until = std::nullopt)
{
    return [until](PopoverRig &rig) {
        EventRepeatPopover popover(*rig.state, rig.event, rig.fields);
        popover.repeatPicker()->setCurrentIndex(3);
        if (until) {
            popover.endsOn()->setChecked(true);
            popover.lastDay()->setDate(*until);
        }
        QTest::mouseClick(popover.buttons()->applyButton(), Qt::LeftButton);
    };
}

} // namespace mirvo::test::steps
