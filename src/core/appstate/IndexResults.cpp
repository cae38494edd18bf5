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

void IndexResults::setAllNotes(const QList<NoteMeta> &v)
{
    m_allNotes = v;
    emit allNotesChanged();
}

void IndexResults::patchAllNotes(const QList<std::pair<qsizetype, NoteMeta>> &changed)
{
    for (const auto &[at, note] : changed)
        m_allNotes[at] = note;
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
