#pragma once

#include "core/appstate/IndexSnapshot.h"
#include "core/vault/NoteMeta.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirvo {

// The published note-side results of the index: notes, emojis, tags, event-note links. The planning
// refresh assigns a field only when its value changed, so each signal means a real change.
class IndexResults : public QObject
{
    Q_OBJECT
public:
    explicit IndexResults(QObject *parent = nullptr);

    const QHash<QString, QString> &eventNotes() const { return m_eventNotes; }
    const QList<NoteMeta> &allNotes() const { return m_allNotes; }
    // The first of allNotes() with this path, or none; a look-up, not a walk over the notes.
    const NoteMeta *noteOf(const QString &url) const;
    // The places noteOf() looks in, when made.
    const std::optional<QHash<QString, qsizetype>> &notePlaces() const { return m_places; }
    const QHash<QString, QString> &noteEmojis() const { return m_noteEmojis; }
    const QSet<QString> &notesWithoutTasks() const { return m_notesWithoutTasks; }
    const QList<TagCount> &mentionTags() const { return m_mentionTags; }
    const QList<TagCount> &hashTags() const { return m_hashTags; }
    const QHash<QString, QSet<QString>> &tagFiles() const { return m_tagFiles; }

    void setEventNotes(const QHash<QString, QString> &v);
    // `places` holds each path's first place in `v` when the caller has it at hand; else it is
    // made when first asked for.
    void setAllNotes(const QList<NoteMeta> &v, const QHash<QString, qsizetype> &places = {});
    // Replaces the notes at the given places, each a note that changed.
    void patchAllNotes(const QList<std::pair<qsizetype, NoteMeta>> &changed);
    void setNoteEmojis(const QHash<QString, QString> &v);
    void setNotesWithoutTasks(const QSet<QString> &v);
    void setMentionTags(const QList<TagCount> &v);
    void setHashTags(const QList<TagCount> &v);
    void setTagFiles(const QHash<QString, QSet<QString>> &v) { m_tagFiles = v; }

    // The template files, looked up by their user on demand and forgotten at every publication.
    std::optional<QStringList> templateCache;

signals:
    void eventNotesChanged();
    void allNotesChanged();
    void noteEmojisChanged();
    void notesWithoutTasksChanged();
    void mentionTagsChanged();
    void hashTagsChanged();

private:
    QHash<QString, QString> m_eventNotes;
    QList<NoteMeta> m_allNotes;
    mutable std::optional<QHash<QString, qsizetype>> m_places; // path -> first place in m_allNotes
    QHash<QString, QString> m_noteEmojis;
    QSet<QString> m_notesWithoutTasks;
    QList<TagCount> m_mentionTags;
    QList<TagCount> m_hashTags;
    QHash<QString, QSet<QString>> m_tagFiles;
};

} // namespace mirvo
