#pragma once

#include "core/appstate/BlockingConsent.h"
#include "core/tasks/VaultTask.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace mirvo {

// Which open tasks the automatic blocking blocks: the rule, one task at a time, over values the
// caller took on the main thread. It touches nothing else, so a look at every task of a large
// vault can run on a worker over a published task list.
class AutoBlockScan
{
public:
    struct Inputs
    {
        QDateTime now;
        // The open note, as a clean path, and the line of its caret: that task is left for a
        // later pass. Empty and none without an editor.
        QString caretFile;
        std::optional<int> caretLine;
        BlockingConsent::PassedOver passedOver;
    };
    struct Candidate
    {
        VaultTask task;
        QDateTime start;
    };

    explicit AutoBlockScan(Inputs inputs);

    void visit(const VaultTask &task);

    // The tasks to block, in the order visited: those that start today or later. Most timed tasks
    // of a vault lie in the past, and a copy of each would cost far more than the few blocked.
    const QList<Candidate> &candidates() const { return m_candidates; }
    // Tasks on the caret's line, for the next pass.
    const QList<VaultTask> &atCaret() const { return m_atCaret; }
    // Whether any timed task without a block counts (not passed over, not at the caret): only then
    // does the pass look at the calendar.
    bool any() const { return m_any; }

private:
    Inputs m_inputs;
    QList<Candidate> m_candidates;
    QList<VaultTask> m_atCaret;
    bool m_any = false;
};

} // namespace mirvo
