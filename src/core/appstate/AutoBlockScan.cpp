#include "core/appstate/AutoBlockScan.h"

#include <QDir>

namespace mirvo {

AutoBlockScan::AutoBlockScan(Inputs inputs)
    : m_inputs(std::move(inputs))
{ }

void AutoBlockScan::visit(const VaultTask &t)
{
    if (t.eventID || !t.date || !t.start)
        return;
    const std::optional<QDateTime> start = BlockingConsent::blockableStart(t, m_inputs.now);
    const bool onCaretLine = m_inputs.caretLine && t.lineIndex == *m_inputs.caretLine
        && !m_inputs.caretFile.isEmpty() && QDir::cleanPath(t.file) == m_inputs.caretFile;
    // A task's fingerprint is a hash of its line: it is made only where it decides something, for a
    // task to block, the caret's line, and past tasks until one of them starts the pass.
    if (!start && !onCaretLine && m_any)
        return;
    if (m_inputs.passedOver.contains(t))
        return;
    if (onCaretLine) {
        m_atCaret.append(t);
        return;
    }
    m_any = true;
    if (start)
        m_candidates.append(Candidate { t, *start });
}

} // namespace mirvo
