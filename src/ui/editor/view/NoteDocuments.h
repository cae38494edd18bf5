#pragma once

#include "ui/editor/view/ParkedNote.h"

#include <QStringList>

#include <optional>
#include <unordered_map>

namespace mirvo {

// The documents of the open notes that are not shown, one per tab, by the note's standardised
// path. Only notes with a tab are kept: what a closed tab held is deleted at once, so memory
// follows the tab bar.
class NoteDocuments
{
public:
    NoteDocuments() = default;
    NoteDocuments(const NoteDocuments &) = delete;
    NoteDocuments &operator=(const NoteDocuments &) = delete;
    ~NoteDocuments();

    // Keeps a note's state; one parked before under the same path is deleted.
    void park(const QString &file, ParkedNote note);
    // Hands the note's state back and forgets it; none when it was not kept.
    std::optional<ParkedNote> take(const QString &file);
    // Deletes the documents of the notes whose tab is gone.
    void keepOnly(const QStringList &tabs);
    qsizetype size() const { return qsizetype(m_notes.size()); }

private:
    std::unordered_map<QString, ParkedNote> m_notes;
};

} // namespace mirvo
