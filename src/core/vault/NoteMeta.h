#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

namespace mirvo {

// What the index knows about one note besides its tasks.
struct NoteMeta
{
    // The note's absolute path as the listing yields it; also its identity.
    QString url;
    // The file name without its extension.
    QString name;
    // The content modification date; distantPast() when it could not be read.
    QDateTime modified;
    std::optional<QString> emoji;
    // False when the note's frontmatter switches task collection off.
    bool tasksEnabled = true;
    // The targets of the note's wikilinks, sorted, each once. A list: a set costs a hash table per
    // note, several times the size of the few names it holds.
    QStringList wikilinks;

    const QString &id() const { return url; }

    bool operator==(const NoteMeta &) const = default;

    static QDateTime distantPast();
    // Modification times travel as nanoseconds since the epoch; this one stands for "unknown".
    static constexpr qint64 kUnknownTime = std::numeric_limits<qint64>::min();
    static QDateTime dateFromNanos(qint64 nanos);
};

size_t qHash(const NoteMeta &note, size_t seed = 0);

} // namespace mirvo
