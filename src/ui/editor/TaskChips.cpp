/*
 * Turns a task's priority, date and times into the short label of its chip. chipVariants builds
 * the candidate labels from the fullest to the sparsest, with the day words taken from
 * StylerVocabulary, and taskChipText picks the first one that fits. Nothing is kept between calls.
 */
#include "ui/editor/TaskChips.h"

#include "ui/editor/StylerVocabulary.h"

#include <QStringList>

namespace mirvo {

namespace {

// The empty string for no priority is what chipVariants tests to leave out both the symbol and the
// blank after it.
QString prioritySymbol(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::none:
        return {};
    case TaskPriority::lowest:
        return QStringLiteral("\u25BF");
    case TaskPriority::low:
        return QStringLiteral("\u25BD");
    case TaskPriority::medium:
        return QStringLiteral("\u25C6");
    case TaskPriority::high:
        return QStringLiteral("\u25B2");
    case TaskPriority::highest:
        return QStringLiteral("\u26A0");
    }
    return {};
}

} // namespace

QList<ChipText> TaskChips::chipVariants(const TaskMeta &meta, const StyleEnvironment &env)
{
    const QString symbol = prioritySymbol(meta.priority);
    std::optional<QString> longDate;
    std::optional<QString> shortDate;
    if (meta.date) {
        longDate = StylerVocabulary::dateWord(*meta.date, env);
        shortDate = StylerVocabulary::shortDateWord(*meta.date, env);
    }
    std::optional<QString> longTime;
    std::optional<QString> shortTime;
    // An end without a start shows nothing. With both, 9:00 to 10:30 gives "9:00–10:30" as the
    // long form and "9:00" as the short one; without an end the two are equal.
    if (meta.start) {
        const QString clock = QStringLiteral("H:mm");
        shortTime = meta.start->toString(clock);
        longTime = meta.end ? *shortTime + u'\u2013' + meta.end->toString(clock) : *shortTime;
    }
    // Missing parts are dropped before joining, so no stray comma appears. The second value of the
    // ChipText is the length of the symbol at the start of the text, 0 without one.
    const auto variant = [&](std::initializer_list<std::optional<QString>> parts) {
        QStringList present;
        for (const auto &part : parts) {
            if (part)
                present.append(*part);
        }
        const QString joined = present.join(QStringLiteral(", "));
        if (symbol.isEmpty())
            return ChipText { joined, 0 };
        return ChipText { joined.isEmpty() ? symbol : symbol + u' ' + joined, int(symbol.size()) };
    };
    // A variant whose parts are all missing is the symbol alone, or empty. So a task with a date
    // but no times can shrink to its symbol when even the short date is too long.
    return { variant({ longDate, longTime }), variant({ shortDate, longTime }),
        variant({ shortDate, shortTime }), variant({ longTime }), variant({ shortDate }),
        variant({ shortTime }) };
}

std::optional<ChipText> TaskChips::taskChipText(
    const TaskMeta &meta, int fitting, const StyleEnvironment &env)
{
    for (const ChipText &v : chipVariants(meta, env)) {
        if (!v.text.isEmpty() && v.text.size() <= fitting)
            return v;
    }
    return std::nullopt;
}

} // namespace mirvo
