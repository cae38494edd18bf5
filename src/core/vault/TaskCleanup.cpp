#include "core/vault/TaskCleanup.h"

#include "core/calendar/CalendarService.h"
#include "core/i18n/Counted.h"
#include "core/i18n/Localization.h"

#include <algorithm>

namespace mirvo {

TaskCleanup::Rule::Rule(const QList<NoteMeta> &notes, int overdueDays, int staleDays, const QDateTime &now)
    : m_overdueDays(overdueDays)
    , m_staleDays(staleDays)
    , m_today(now.toLocalTime().date())
    , m_todayText(CalendarService::formatDate(now))
{
    m_modified.reserve(notes.size());
    for (const NoteMeta &note : notes) {
        const bool known = note.modified.isValid() && note.modified != NoteMeta::distantPast();
        m_modified.insert(note.url, known ? note.modified.toLocalTime().date() : QDate());
    }
}

auto TaskCleanup::Rule::age(const VaultTask &task) const -> std::optional<Age>
{
    if (!task.isOpen())
        return std::nullopt;
    if (task.date) {
        // Compared as written: a date of today or later is not overdue, whatever it parses to.
        if (!(*task.date < m_todayText))
            return std::nullopt;
        const std::optional<QDate> day = CalendarService::parseDate(*task.date);
        if (!day)
            return std::nullopt;
        const int days = int(day->daysTo(m_today));
        return days >= m_overdueDays ? std::optional(Age { days, true }) : std::nullopt;
    }
    const auto modified = m_modified.constFind(task.file);
    // A note whose modification time could not be read gives no age at all, not the oldest one.
    if (modified == m_modified.cend() || !modified->isValid())
        return std::nullopt;
    const int days = int(modified->daysTo(m_today));
    return days >= m_staleDays ? std::optional(Age { days, false }) : std::nullopt;
}

std::optional<CleanupCandidate> TaskCleanup::Rule::judge(const VaultTask &task) const
{
    const std::optional<Age> found = age(task);
    if (!found)
        return std::nullopt;
    return CleanupCandidate { task,
        found->dated ? Lcount(found->days, "%lld day overdue", "%lld days overdue")
                     : Lcount(found->days, "no date, note untouched for %lld day",
                         "no date, note untouched for %lld days"),
        found->days };
}

void TaskCleanup::sortOldestFirst(QList<CleanupCandidate> &candidates)
{
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const CleanupCandidate &a, const CleanupCandidate &b) { return a.age > b.age; });
}

} // namespace mirvo
