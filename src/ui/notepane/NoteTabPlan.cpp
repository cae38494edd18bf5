#include "ui/notepane/NoteTabPlan.h"

#include "core/appstate/NoteFile.h"

#include <algorithm>
#include <cmath>

namespace mirvo {

NoteTabPlan NoteTabPlan::compute(
    const QStringList &tabs, const std::optional<QString> &selected, double width)
{
    NoteTabPlan plan;
    const qsizetype n = tabs.size();
    if (n == 0)
        return plan;
    plan.width = kTabWidth;
    // Before the first layout the bar has no size: everything is listed.
    if (width <= 0) {
        plan.visible = tabs;
        return plan;
    }
    const double available = std::max(0.0, width - 2 * kInset);
    if (double(n) * kTabWidth + double(n - 1) * kGap <= available) {
        plan.visible = tabs;
        plan.width = std::clamp((available - double(n - 1) * kGap) / double(n), kTabWidth, kMaxTabWidth);
        return plan;
    }
    // Beside the overflow button and its gap, as many minimum-width tabs with their gaps as fit;
    // one tab is always shown, even when it does not fit.
    const auto fit = qsizetype(std::floor((available - kOverflowWidth - kGap + kGap) / (kTabWidth + kGap)));
    const qsizetype k = std::clamp<qsizetype>(fit, 1, n);
    qsizetype start = 0;
    if (selected) {
        const QString key = NoteFile::standardized(*selected);
        for (qsizetype i = 0; i < n; ++i) {
            if (NoteFile::standardized(tabs[i]) == key) {
                if (i >= k)
                    start = i - k + 1;
                break;
            }
        }
    }
    const qsizetype end = std::min(n, start + k);
    plan.visible = tabs.mid(start, end - start);
    plan.hidden = tabs.mid(0, start) + tabs.mid(end);
    return plan;
}

} // namespace mirvo
