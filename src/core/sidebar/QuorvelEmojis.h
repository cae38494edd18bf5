#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mirvo {

// The emoji table of the icon picker, built once from the Unicode data that ICU carries: every
// scalar with emoji presentation in a fixed series of ranges (faces first, then hands, animals,
// food, places, objects, symbols), with its Unicode name in lower case for the search. The user's
// recently chosen emojis persist in the user defaults.
class QuorvelEmojis
{
public:
    struct Entry
    {
        QString emoji; // one scalar
        QString name; // lower case; empty when the scalar has no name
        bool operator==(const Entry &) const = default;
    };

    static constexpr int kRecentLimit = 24;
    static constexpr const char *kRecentKey = "mirvo.recentEmojis";

    QuorvelEmojis() = delete;

    static const QList<Entry> &all();
    static QStringList recent();
    static void recordRecent(const QString &emoji);

    // The query in the form both grids search with: lower case, blanks and tabs trimmed at both
    // ends (line breaks stay).
    static QString normalizedQuery(const QString &query);
    // With a query: the entries whose name holds it, in table order. Without: the recent emojis
    // first (those missing from the table skipped), then the rest of the table.
    static QList<Entry> filtered(const QString &query, const QStringList &recent);
};

} // namespace mirvo
