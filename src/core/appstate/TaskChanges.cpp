/*
 * Gathers changes either as a map of notes or, once m_all is set, as a bare flag that outweighs
 * every later addition until take() clears it.
 */
#include "core/appstate/TaskChanges.h"

namespace mirvo {

void TaskChanges::add(const std::optional<ByNote> &changed)
{
    if (m_all)
        return;
    if (!changed) {
        addAll();
        return;
    }
    for (auto it = changed->cbegin(); it != changed->cend(); ++it)
        m_byNote.insert(it.key(), it.value());
    if (m_byNote.size() > kMaxNotes)
        addAll();
}

void TaskChanges::addAll()
{
    m_all = true;
    m_byNote.clear();
}

std::optional<TaskChanges::ByNote> TaskChanges::take()
{
    std::optional<ByNote> out;
    if (!m_all)
        out = std::move(m_byNote);
    m_all = false;
    m_byNote.clear();
    return out;
}

void TaskChanges::giveBack(const std::optional<ByNote> &unfinished)
{
    if (m_all)
        return;
    if (!unfinished) {
        addAll();
        return;
    }
    for (auto it = unfinished->cbegin(); it != unfinished->cend(); ++it) {
        // The index operator makes an empty list for a note not gathered yet; a task equal to one
        // already kept is not added twice.
        QList<VaultTask> &kept = m_byNote[it.key()];
        for (const VaultTask &t : it.value()) {
            if (!kept.contains(t))
                kept.append(t);
        }
    }
    if (m_byNote.size() > kMaxNotes)
        addAll();
}

} // namespace mirvo
