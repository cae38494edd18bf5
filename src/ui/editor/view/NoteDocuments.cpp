#include "ui/editor/view/NoteDocuments.h"

#include "core/appstate/NoteFile.h"

#include <QSet>

namespace mirvo {

NoteDocuments::~NoteDocuments()
{
    for (const ParkedNote &note : std::as_const(m_notes))
        delete note.document.data();
}

void NoteDocuments::park(const QString &file, ParkedNote note)
{
    const QString key = NoteFile::standardized(file);
    if (const auto it = m_notes.find(key); it != m_notes.end() && it->document != note.document)
        delete it->document.data();
    m_notes.insert(key, std::move(note));
}

std::optional<ParkedNote> NoteDocuments::take(const QString &file)
{
    const auto it = m_notes.find(NoteFile::standardized(file));
    if (it == m_notes.end())
        return std::nullopt;
    ParkedNote note = std::move(*it);
    m_notes.erase(it);
    if (!note.document)
        return std::nullopt;
    return note;
}

void NoteDocuments::keepOnly(const QStringList &tabs)
{
    QSet<QString> open;
    for (const QString &tab : tabs)
        open.insert(NoteFile::standardized(tab));
    for (auto it = m_notes.begin(); it != m_notes.end();) {
        if (open.contains(it.key())) {
            ++it;
            continue;
        }
        delete it->document.data();
        it = m_notes.erase(it);
    }
}

} // namespace mirvo
