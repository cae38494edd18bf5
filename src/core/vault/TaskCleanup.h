#pragma once

#include "core/tasks/CleanupCandidate.h"
#include "core/vault/NoteMeta.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace mirvo {

// The rule that picks neglected open tasks for the clean-up. A task line carries no creation date,
// so a task's age can only be guessed: from its due date when it has one (how long it is overdue),
// else from the last change of its note (a task note by its own file).
class TaskCleanup
{
public:
    TaskCleanup() = delete;

    // The candidates among the tasks, oldest first; equal ages keep the tasks' order. `tasks` is any
    // range of VaultTask (a published task list builds each task as it is read).
    template<typename Tasks>
    static QList<CleanupCandidate> candidates(const Tasks &tasks, const QList<NoteMeta> &notes,
        int overdueDays, int staleDays, const QDateTime &now)
    {
        const Rule rule(notes, overdueDays, staleDays, now);
        QList<CleanupCandidate> found;
        for (const VaultTask &task : tasks) {
            if (auto candidate = rule.judge(task))
                found.append(std::move(*candidate));
        }
        sortOldestFirst(found);
        return found;
    }

    // How many candidates the rule picks and how many of the tasks are open, in one pass and
    // without the cards' texts: what the setup's count line shows while a threshold is stepped.
    struct Count
    {
        qsizetype candidates = 0;
        qsizetype open = 0;
    };
    template<typename Tasks>
    static Count count(const Tasks &tasks, const QList<NoteMeta> &notes, int overdueDays, int staleDays,
        const QDateTime &now)
    {
        const Rule rule(notes, overdueDays, staleDays, now);
        Count counted;
        for (const VaultTask &task : tasks) {
            counted.open += task.isOpen() ? 1 : 0;
            counted.candidates += rule.age(task) ? 1 : 0;
        }
        return counted;
    }

private:
    class Rule
    {
    public:
        struct Age
        {
            int days = 0;
            bool dated = false;
        };

        Rule(const QList<NoteMeta> &notes, int overdueDays, int staleDays, const QDateTime &now);
        // The task's age when the rule picks it.
        std::optional<Age> age(const VaultTask &task) const;
        std::optional<CleanupCandidate> judge(const VaultTask &task) const;

    private:
        QHash<QString, QDate> m_modified;
        int m_overdueDays;
        int m_staleDays;
        QDate m_today;
        QString m_todayText;
    };

    static void sortOldestFirst(QList<CleanupCandidate> &candidates);
};

} // namespace mirvo
