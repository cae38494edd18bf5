/*
 * Steps through a list of clean-up candidates one card at a time and collects a decision per task
 * id. Starting resets list, index, decisions and phase together; deciding and going back then move
 * the index and the decision table in step. The summary methods work from that table, so a card
 * without an entry counts as undecided. The index may equal the list size, which means no card is
 * left to show.
 */
#include "core/tasks/TaskCleanupReview.h"

#include "core/i18n/Localization.h"

#include <QStringList>

#include <algorithm>

namespace mirvo {

const CleanupCandidate *TaskCleanupReview::current() const
{
    return m_index >= 0 && m_index < m_list.size() ? &m_list[m_index] : nullptr;
}

void TaskCleanupReview::start(QList<CleanupCandidate> candidates)
{
    m_list = std::move(candidates);
    m_index = 0;
    m_decisions.clear();
    m_phase = Phase::review;
}

void TaskCleanupReview::decide(CleanupDecision decision)
{
    const CleanupCandidate *candidate = current();
    if (!candidate)
        return;
    m_decisions.insert(candidate->id(), decision);
    // With three candidates the third decision takes the index from 2 to 3, the list size, so the
    // confirmation follows.
    if (++m_index >= m_list.size())
        m_phase = Phase::confirm;
}

void TaskCleanupReview::back()
{
    if (m_index <= 0)
        return;
    --m_index;
    m_decisions.remove(m_list[m_index].id());
}

void TaskCleanupReview::keepTheRest()
{
    // The index stays on the first undecided card, so returnToReview() can resume there.
    m_phase = Phase::confirm;
}

void TaskCleanupReview::returnToReview()
{
    // The lower bound turns the -1 of an empty list into 0.
    if (m_index >= m_list.size())
        m_index = std::max(int(m_list.size()) - 1, 0);
    m_phase = Phase::review;
}

std::optional<CleanupDecision> TaskCleanupReview::decision(const QString &taskId) const
{
    const auto found = m_decisions.constFind(taskId);
    return found == m_decisions.cend() ? std::nullopt : std::optional(*found);
}

int TaskCleanupReview::count(CleanupDecision decision) const
{
    return int(std::count(m_decisions.cbegin(), m_decisions.cend(), decision));
}

bool TaskCleanupReview::hasChanges() const
{
    return std::any_of(m_decisions.cbegin(), m_decisions.cend(),
        [](CleanupDecision d) { return d != CleanupDecision::keep; });
}

QString TaskCleanupReview::tally() const
{
    QStringList parts;
    for (const CleanupDecision d :
        { CleanupDecision::cancelled, CleanupDecision::done, CleanupDecision::deleted }) {
        if (const int n = count(d))
            parts.append(QStringLiteral("%1 %2").arg(n).arg(L(d.wordKey()).toLower()));
    }
    return parts.isEmpty() ? L("nothing noted yet") : parts.join(QStringLiteral(" · "));
}

QList<std::pair<VaultTask, CleanupDecision>> TaskCleanupReview::changes() const
{
    QList<std::pair<VaultTask, CleanupDecision>> out;
    // Walks the list and not the hash, because a QHash keeps no order.
    for (const CleanupCandidate &candidate : m_list) {
        const auto d = decision(candidate.id());
        if (d && *d != CleanupDecision::keep)
            out.append({ candidate.task, *d });
    }
    return out;
}

} // namespace mirvo
