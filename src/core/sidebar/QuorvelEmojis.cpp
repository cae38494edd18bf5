/*
 * Builds the emoji table once by walking code point ranges and asking ICU about each scalar, then
 * answers searches and orderings from that table. The recent list lives in the user defaults, but
 * filtered takes it as an argument instead of reading it, so its result depends only on what it is
 * given and on the fixed table.
 */
#include "core/sidebar/QuorvelEmojis.h"

#include "core/text/Text.h"
#include "platform/settings/UserDefaults.h"

#include <QHash>
#include <QSet>

#include <unicode/uchar.h>

#include <array>

namespace mirvo {

namespace {

struct Range
{
    // Both ends belong to the range.
    char32_t from;
    char32_t to;
};

// Faces, people, nature, food, travel, activities, objects and symbols; the last range catches what
// the earlier ones left out. Later ranges overlap earlier ones: the first place wins.
constexpr Range kGroupedRanges[] = {
    { 0x1F600, 0x1F64F },
    { 0x1F910, 0x1F92F },
    { 0x1F970, 0x1F97F },
    { 0x1F9D0, 0x1F9DF },
    { 0x1F440, 0x1F487 },
    { 0x1F918, 0x1F91F },
    { 0x270A, 0x270D },
    { 0x1F400, 0x1F43F },
    { 0x1F980, 0x1F9AE },
    { 0x1F330, 0x1F344 },
    { 0x1F300, 0x1F32C },
    { 0x1F345, 0x1F37F },
    { 0x1F950, 0x1F96F },
    { 0x1F3D4, 0x1F3F0 },
    { 0x1F680, 0x1F6FF },
    { 0x1F5FB, 0x1F5FF },
    { 0x1F30D, 0x1F320 },
    { 0x1F380, 0x1F3AF },
    { 0x26BD, 0x26F9 },
    { 0x1F947, 0x1F94F },
    { 0x1F4A0, 0x1F4FF },
    { 0x1F508, 0x1F53D },
    { 0x1F527, 0x1F52F },
    { 0x2600, 0x27BF },
    { 0x2B00, 0x2BFF },
    { 0x2190, 0x21FF },
    { 0x2300, 0x23FF },
    { 0x1F300, 0x1FAFF },
};

QString nameOf(char32_t c)
{
    std::array<char, 256> buffer {};
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length
        = u_charName(UChar32(c), U_UNICODE_CHAR_NAME, buffer.data(), int32_t(buffer.size()), &error);
    // A name too long for the buffer counts as a failure in ICU and a scalar without a name gives
    // length 0; both become an empty name, which no search finds. U+1F600 becomes "grinning face".
    if (U_FAILURE(error) || length <= 0)
        return {};
    return QString::fromLatin1(buffer.data(), length).toLower();
}

QList<QuorvelEmojis::Entry> build()
{
    QList<QuorvelEmojis::Entry> entries;
    QSet<char32_t> seen;
    for (const Range &r : kGroupedRanges) {
        for (char32_t c = r.from; c <= r.to; ++c) {
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
                continue;
            // Drops scalars that show as text by default: U+2600, the plain sun, lies in a range
            // but fails here, while U+2614, the umbrella with rain, passes.
            if (!u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI_PRESENTATION))
                continue;
            // U+1F600 comes up in the first range and again in the last; the second time it is
            // skipped, which keeps the faces at the front.
            if (seen.contains(c))
                continue;
            seen.insert(c);
            // A scalar above U+FFFF takes two UTF-16 units, so the size of this string can be 2
            // for a single emoji.
            entries.append({ QString::fromUcs4(&c, 1), nameOf(c) });
        }
    }
    return entries;
}

} // namespace

const QList<QuorvelEmojis::Entry> &QuorvelEmojis::all()
{
    // Initialised once even when threads race for it, and never changed afterwards, so the
    // returned reference stays valid while the program runs.
    static const QList<Entry> table = build();
    return table;
}

QStringList QuorvelEmojis::recent()
{
    return platform::UserDefaults::standard()
        .stringList(QString::fromLatin1(kRecentKey))
        .value_or(QStringList());
}

void QuorvelEmojis::recordRecent(const QString &emoji)
{
    QStringList list = recent();
    // Removing it first turns a repeated choice into a move to the front. A new emoji on a full
    // list of 24 makes 25, and the oldest falls off the end.
    list.removeAll(emoji);
    list.prepend(emoji);
    if (list.size() > kRecentLimit)
        list.resize(kRecentLimit);
    platform::UserDefaults::standard().setValue(QString::fromLatin1(kRecentKey), list);
}

QString QuorvelEmojis::normalizedQuery(const QString &query)
{
    return trimBlanks(query.toLower());
}

QList<QuorvelEmojis::Entry> QuorvelEmojis::filtered(const QString &query, const QStringList &recentList)
{
    const QString q = normalizedQuery(query);
    const QList<Entry> &table = all();
    QList<Entry> out;
    if (!q.isEmpty()) {
        for (const Entry &e : table) {
            // The names are already lower case, so a case-sensitive search for the normalised
            // query is enough. The query must appear as one piece: "face grinning" does not find
            // "grinning face".
            if (e.name.contains(q))
                out.append(e);
        }
        return out;
    }
    if (recentList.isEmpty())
        return table;
    // Maps each emoji to its table index, so that the recent ones are found without scanning the
    // table for each.
    QHash<QString, qsizetype> position;
    for (qsizetype i = 0; i < table.size(); ++i)
        position.insert(table.at(i).emoji, i); // one scalar each: no duplicates in the table
    const QSet<QString> recentSet(recentList.begin(), recentList.end());
    for (const QString &emoji : recentList) {
        const auto it = position.constFind(emoji);
        // A repeated emoji in recentList would be put out twice here; recordRecent keeps the
        // stored list free of repeats.
        if (it != position.constEnd())
            out.append(table.at(*it));
    }
    for (const Entry &e : table) {
        // What was already placed in front is left out, so it does not show a second time.
        if (!recentSet.contains(e.emoji))
            out.append(e);
    }
    return out;
}

} // namespace mirvo
