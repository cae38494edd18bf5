#pragma once

#include "core/tasks/CleanupCandidate.h"
#include "core/tasks/CleanupDecision.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace mirvo {

// Where a clean-up stands, without widgets: the screen, the thresholds, the candidates under review,
// the card shown and the decisions so far. A fresh review per opening of the sheet; nothing of it
// is kept.
class TaskCleanupReview
{
public:
    enum class Phase { setup, review, confirm, result };

    static constexpr int kMinDays = 1;
    static constexpr int kMaxDays = 730;
    static constexpr int kOverdueStep = 5;
    static constexpr int kStaleStep = 15;

    Phase phase() const { return m_phase; }
    int overdueDays = 30;
    int staleDays = 90;
    const QList<CleanupCandidate> &list() const { return m_list; }
    int index() const { return m_index; }
    const CleanupCandidate *current() const;

    // "Get started": reviews these candidates from the first card with no decisions.
    void start(QList<CleanupCandidate> candidates);
    // Records the decision for the card shown and moves on; after the last card, the confirmation.
    void decide(CleanupDecision decision);
    // Back (Z): the card before is shown again and its decision forgotten.
    bool canGoBack() const { return m_phase == Phase::review && m_index > 0; }
    void back();
    // "Keep the rest": the cards not decided stay untouched.
    void keepTheRest();
    // "Back to review": the last card when the review had ended; decisions stay.
    bool canReturnToReview() const { return !m_list.isEmpty(); }
    void returnToReview();
    void finish() { m_phase = Phase::result; }

    std::optional<CleanupDecision> decision(const QString &taskId) const;
    int count(CleanupDecision decision) const;
    // Something other than Keep is decided: there is something to apply.
    bool hasChanges() const;
    // The running summary: "1 done · 2 deleted", or "nothing noted yet".
    QString tally() const;
    // The decided tasks in review order with what to do; tasks kept or never decided left out.
    QList<std::pair<VaultTask, CleanupDecision>> changes() const;

private:
    Phase m_phase = Phase::setup;
    QList<CleanupCandidate> m_list;
    int m_index = 0;
    QHash<QString, CleanupDecision> m_decisions;
};

} // namespace mirvo
