/*
 * Keeps the state of background notes in a map and standardises every path before using it as a
 * key, so that parking, taking back and pruning agree on the same note.
 */
#include "ui/editor/view/NoteDocuments.h"

#include "core/appstate/NoteFile.h"

#include <QSet>

namespace mirvo {

NoteDocuments::~NoteDocuments()
{
    for (auto &[file, note] : m_notes)
        note.document.discard();
}

void NoteDocuments::park(const QString &file, ParkedNote note)
{
    const QString key = NoteFile::standardized(file);
    if (const auto it = m_notes.find(key); it != m_notes.end()) {
        // Parking the same document again must not discard it, because the new entry refers to it
        // too.
        if (it->second.document.textDocument() != note.document.textDocument())
            it->second.document.discard();
        m_notes.erase(it);
    }
    m_notes.emplace(key, std::move(note));
}

std::optional<ParkedNote> NoteDocuments::take(const QString &file)
{
    const auto it = m_notes.find(NoteFile::standardized(file));
    if (it == m_notes.end())
        return std::nullopt;
    ParkedNote note = std::move(it->second);
    m_notes.erase(it);
    // The entry is erased either way; a note whose text document is gone is answered like one
    // never kept.
    if (!note.document.textDocument())
        return std::nullopt;
    return note;
}

void NoteDocuments::keepOnly(const QStringList &tabs)
{
    QSet<QString> open;
    for (const QString &tab : tabs)
        open.insert(NoteFile::standardized(tab));
    for (auto it = m_notes.begin(); it != m_notes.end();) {
        if (open.contains(it->first)) {
            ++it;
            continue;
        }
        it->second.document.discard();
        it = m_notes.erase(it);
    }
}

} // namespace mirvo
