/*
 * Stores the published index values and emits the matching signal after each assignment here,
 * without comparing old and new. The path look-up rests on a hash of places that has to stay in
 * step with the note list.
 */
#include "core/appstate/IndexResults.h"

namespace mirvo {

IndexResults::IndexResults(QObject *parent)
    : QObject(parent)
{ }

void IndexResults::setEventNotes(const QHash<QString, QString> &v)
{
    m_eventNotes = v;
    emit eventNotesChanged();
}

// The pointer leads into m_allNotes, so it must not be kept across setAllNotes or patchAllNotes.
const NoteMeta *IndexResults::noteOf(const QString &url) const
{
    if (!m_places) {
        QHash<QString, qsizetype> places;
        places.reserve(m_allNotes.size());
        // From the back, so that the first place of a path is the one kept.
        for (qsizetype at = m_allNotes.size() - 1; at >= 0; --at)
            places.insert(m_allNotes.at(at).url, at);
        m_places = std::move(places);
    }
    const auto found = m_places->constFind(url);
    return found == m_places->cend() ? nullptr : &m_allNotes.at(*found);
}

void IndexResults::setAllNotes(const QList<NoteMeta> &v, const QHash<QString, qsizetype> &places)
{
    m_allNotes = v;
    // An empty hash beside a non-empty list means none was supplied; for an empty list it is
    // already the right one.
    if (places.isEmpty() && !v.isEmpty())
        m_places.reset();
    else
        m_places = places;
    emit allNotesChanged();
}

void IndexResults::patchAllNotes(const QList<std::pair<qsizetype, NoteMeta>> &changed)
{
    // Each place must lie within the list. Replacing a note under the same path keeps the hash; a
    // new path drops it until noteOf rebuilds it.
    for (const auto &[at, note] : changed) {
        // A note that took another's place leaves the places out of date.
        if (m_places && m_allNotes.at(at).url != note.url)
            m_places.reset();
        m_allNotes[at] = note;
    }
    emit allNotesChanged();
}

void IndexResults::setNoteEmojis(const QHash<QString, QString> &v)
{
    m_noteEmojis = v;
    emit noteEmojisChanged();
}

void IndexResults::setNotesWithoutTasks(const QSet<QString> &v)
{
    m_notesWithoutTasks = v;
    emit notesWithoutTasksChanged();
}

void IndexResults::setMentionTags(const QList<TagCount> &v)
{
    m_mentionTags = v;
    emit mentionTagsChanged();
}

void IndexResults::setHashTags(const QList<TagCount> &v)
{
    m_hashTags = v;
    emit hashTagsChanged();
}

} // namespace mirvo
