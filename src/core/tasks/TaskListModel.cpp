#include "core/tasks/TaskListModel.h"

#include "core/i18n/Localization.h"
#include "core/text/Text.h"

#include <QCollator>
#include <QFileInfo>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace mirvo {

QString TaskSort::rawValue() const
{
    switch (m_value) {
    case date:
        return QStringLiteral("date");
    case priority:
        return QStringLiteral("priority");
    case title:
        return QStringLiteral("title");
    }
    return QStringLiteral("date");
}

std::optional<TaskSort> TaskSort::fromRaw(const QString &raw)
{
    for (TaskSort s : allCases()) {
        if (s.rawValue() == raw)
            return s;
    }
    return std::nullopt;
}

namespace {
// Texts compare as the user reads them: an "ä" typed as one character matches one stored as "a"
// and a combining mark (file names often come that way).
QString searchForm(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C).toLower();
}

// Characters as the user sees them: an emoji or a letter with its marks counts once.
qsizetype visibleLength(const QString &text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    while (graphemes.toNextBoundary() > 0)
        ++n;
    return n;
}
} // namespace

QList<VaultTask> TaskListModel::filter(const QList<VaultTask> &tasks, const QString &query)
{
    const QString q = searchForm(trimBlanks(query));
    if (visibleLength(q) < 2)
        return tasks;
    QList<VaultTask> out;
    for (const VaultTask &t : tasks) {
        if (searchForm(t.displayTitle()).contains(q)
            || searchForm(QFileInfo(t.file).completeBaseName()).contains(q))
            out << t;
    }
    return out;
}

QList<VaultTask> TaskListModel::sort(const QList<VaultTask> &tasks, TaskSort by, bool ascending)
{
    QList<VaultTask> out = tasks;
    switch (by) {
    case TaskSort::date:
        std::stable_sort(out.begin(), out.end(), [](const VaultTask &a, const VaultTask &b) {
            if (a.date.has_value() != b.date.has_value())
                return a.date.has_value();
            if (a.date && *a.date != *b.date)
                return *a.date < *b.date;
            return a.start.value_or(QStringLiteral("99:99")) < b.start.value_or(QStringLiteral("99:99"));
        });
        break;
    case TaskSort::priority:
        std::stable_sort(out.begin(), out.end(), [](const VaultTask &a, const VaultTask &b) {
            if (a.priority != b.priority)
                return a.priority.rawValue() > b.priority.rawValue();
            return a.date.value_or(QStringLiteral("9999")) < b.date.value_or(QStringLiteral("9999"));
        });
        break;
    case TaskSort::title: {
        // The display titles are computed once, not in every comparison.
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::vector<std::pair<QString, qsizetype>> keys;
        keys.reserve(size_t(out.size()));
        for (qsizetype i = 0; i < out.size(); ++i)
            keys.emplace_back(out[i].displayTitle(), i);
        std::stable_sort(keys.begin(), keys.end(),
            [&](const auto &a, const auto &b) { return collator.compare(a.first, b.first) < 0; });
        QList<VaultTask> sorted;
        sorted.reserve(out.size());
        for (const auto &k : keys)
            sorted << out[k.second];
        out = std::move(sorted);
        break;
    }
    }
    if (!ascending)
        std::reverse(out.begin(), out.end());
    return out;
}

QList<TaskGroup> TaskListModel::searchGroups(
    const QList<VaultTask> &tasks, const QString &today, TaskSort order, bool ascending)
{
    QList<VaultTask> overdue, onToday, upcoming, undated;
    for (const VaultTask &t : tasks) {
        if (!t.date)
            undated << t;
        else if (*t.date < today)
            overdue << t;
        else if (*t.date == today)
            onToday << t;
        else
            upcoming << t;
    }
    QList<TaskGroup> groups;
    auto add = [&](const char *id, const char *title, const char *symbol, const QList<VaultTask> &list) {
        if (!list.isEmpty())
            groups << TaskGroup { QString::fromLatin1(id), L(title), QString::fromLatin1(symbol),
                sort(list, order, ascending) };
    };
    add("overdue", "Overdue", "exclamationmark.circle", overdue);
    add("today", "Today", "sun.max", onToday);
    add("upcoming", "Upcoming", "calendar", upcoming);
    add("undated", "No date", "tray", undated);
    return groups;
}

} // namespace mirvo
