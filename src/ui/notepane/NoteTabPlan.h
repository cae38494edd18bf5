#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace mirvo {

// Which tabs of the note tab bar are shown at what width and which go into the overflow menu.
// Every shown tab has the same width, so the number that fits follows from the width alone and
// no title is measured.
struct NoteTabPlan
{
    static constexpr double kTabWidth = 96;
    static constexpr double kMaxTabWidth = 168;
    static constexpr double kGap = 2;
    static constexpr double kOverflowWidth = 30;
    static constexpr double kInset = 3;

    QStringList visible;
    QStringList hidden;
    double width = kMaxTabWidth;

    // The plan for the tabs in `width` points of the bar's inner area. The selected tab always
    // stays among the shown ones: when it would fall past them, the shown window slides so that
    // it is the last one.
    static NoteTabPlan compute(const QStringList &tabs, const std::optional<QString> &selected, double width);
};

} // namespace mirvo
