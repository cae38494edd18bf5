/*
 * Builds the plain-text report on measured times, with German labels. render splits the snapshot's
 * entries into two tables by whether frames() names them: single items, whose shares are taken of
 * their common total, and operations, which contain items and therefore stay out of that total.
 * header and row must agree on the column widths for the tables to line up, and duration picks the
 * unit for each time shown. Outliers come last, ordered by when they happened.
 */
#include "core/perf/PerfReport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mirvo {

namespace {

// A column of width w: filled with spaces up to w, or followed by one space when the text is
// already that wide, so that columns never run into each other.
QString left(const QString &text, qsizetype width)
{
    // A 17-character name such as viewQuorvelDetail in a 16-wide column becomes 18 characters,
    // moving the rest of its row two places to the right.
    return text.size() < width ? text.leftJustified(width) : text + u' ';
}

QString right(const QString &text, qsizetype width)
{
    return text.size() < width ? text.rightJustified(width) : text + u' ';
}

// QString::number is locale-independent: always a point.
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

using Item = std::pair<QString, PerfStats::Entry>;

// Takes the list by value, so render can move its own in and must not use it afterwards.
std::vector<Item> longestFirst(std::vector<Item> items)
{
    // Equal totals keep the names' order, so a report reads the same twice.
    std::stable_sort(items.begin(), items.end(),
        [](const Item &a, const Item &b) { return a.second.nanos > b.second.nanos; });
    return items;
}

} // namespace

// A name listed here goes into the operations table and is left out of the total. An entry that
// contains other measured items belongs here, or its time would be counted twice.
const QStringList &PerfReport::frames()
{
    static const QStringList names { "liveResize", "modeSwitch", "editorLoad", "planningRefresh",
        "editorSetText", "editorRestyle", "editorCreate", "viewQuorvelDetail", "autoBlock", "daySwitch",
        "calendarTab", "weekLoad", "monthLoad" };
    return names;
}

// These names get the ▶ mark. The mark is looked up only for operations, so a name has to be in
// frames() as well to show it.
const QStringList &PerfReport::untilIdle()
{
    static const QStringList names { "modeSwitch", "editorLoad", "planningRefresh", "daySwitch",
        "calendarTab", "weekLoad", "monthLoad" };
    return names;
}

// Takes seconds. 0.0004 gives "400 µs", 0.25 gives "250.0 ms" and 1.5 gives "1.50 s".
QString PerfReport::duration(double x)
{
    if (x >= 60) {
        // Whole seconds first: splitting 119.7 s directly gives "1:60 min".
        const auto whole = static_cast<long long>(std::llround(x));
        // 119.7 rounds to 120 and gives "2:00 min"; the seconds are padded to two digits, so 65
        // gives "1:05 min".
        return QStringLiteral("%1:%2 min").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
    }
    if (x >= 1)
        return fixed(x, 2) + QStringLiteral(" s");
    if (x >= 0.001)
        return fixed(x * 1000, 1) + QStringLiteral(" ms");
    return fixed(x * 1'000'000, 0) + QStringLiteral(" µs");
}

QString PerfReport::header(const QString &lead)
{
    return lead + left(QStringLiteral("Marke"), 16) + right(QStringLiteral("Aufrufe"), 9)
        + right(QStringLiteral("gesamt"), 11) + right(QStringLiteral("Anteil"), 9)
        + right(QStringLiteral("längster"), 11) + right(QStringLiteral("Menge/Aufruf"), 15) + u'\n';
}

QString PerfReport::row(
    const QString &name, const PerfStats::Entry &entry, std::optional<double> share, const QString &lead)
{
    const QString dash = QStringLiteral("–");
    const QString shareText = share ? fixed(*share * 100, 1) + QStringLiteral(" %") : dash;
    // Whole-number division drops the remainder: 7 units in 2 calls show as 3. Without units the
    // column holds a dash, and the count check keeps the division away from zero.
    const QString perCall = entry.units >= 1 && entry.count >= 1
        ? QString::number(entry.units / static_cast<std::int64_t>(entry.count))
        : dash;
    // The widths repeat those in header, so a column changed here has to change there too. Times
    // are kept in nanoseconds and divided by 1e9 for duration.
    return lead + left(name, 16) + right(QString::number(entry.count), 9)
        + right(duration(double(entry.nanos) / 1e9), 11) + right(shareText, 9)
        + right(duration(double(entry.maxNanos) / 1e9), 11) + right(perCall, 15) + u'\n';
}

QString PerfReport::offText()
{
    return QStringList {
        QStringLiteral("Leistungsmessung ist aus."),
        QString(),
        QStringLiteral("Einschalten ohne Terminal:"),
        QStringLiteral("    Menü „Entwicklung“ → „Beim nächsten Start messen“, dann die App neu starten."),
        QString(),
        QStringLiteral("Oder beim Start aus dem Terminal:"),
        QStringLiteral("    MIRVO_PERF=1 mirvo"),
        QString(),
        QStringLiteral("Danach die App wie gewohnt benutzen und diesen Bericht erneut abrufen."),
    }
        .join(u'\n');
}

QString PerfReport::render(const PerfStats::Snapshot &snapshot, PerfStats::WallClock::time_point now)
{
    // Past this point there is at least one entry and a start time, which the next line
    // dereferences.
    if (snapshot.entries.empty() || !snapshot.since)
        return QStringLiteral("Leistungsmessung ist an, aber noch nichts gemessen.");
    const double observed = std::chrono::duration<double>(now - *snapshot.since).count();

    std::vector<Item> items;
    std::vector<Item> operations;
    std::uint64_t sum = 0;
    for (const auto &[name, entry] : snapshot.entries) {
        if (frames().contains(name)) {
            operations.emplace_back(name, entry);
        } else {
            items.emplace_back(name, entry);
            // Only single items add to the sum, which is what makes their shares come to 100 %,
            // apart from rounding.
            sum += entry.nanos;
        }
    }

    QString text
        = QStringLiteral("Mirvo-Leistungsbericht — ") + duration(observed) + QStringLiteral(" beobachtet\n");
    if (!items.empty()) {
        text += QStringLiteral("\nEinzelposten (ergeben zusammen 100 %)\n"
                               "  Achtung: „view…“ misst nur den Aufbau der Ansichtsbeschreibung,\n"
                               "  NICHT Layout und Zeichnen. Dafür stehen die Vorgänge unten.\n");
        text += header(QString());
        for (const auto &[name, entry] : longestFirst(std::move(items)))
            text += row(name, entry, sum ? double(entry.nanos) / double(sum) : 0.0, QString());
    }
    if (!operations.empty()) {
        text += QStringLiteral("\nVorgänge (enthalten die Einzelposten — nicht mit ihnen addieren)\n"
                               "  Mit ▶ markierte messen bis der Hauptthread wieder frei ist,\n"
                               "  also bis wirklich sichtbar. Die übrigen nur den Aufruf selbst.\n");
        text += header(QStringLiteral("  "));
        for (const auto &[name, entry] : longestFirst(std::move(operations)))
            text += row(name, entry, std::nullopt,
                untilIdle().contains(name) ? QStringLiteral("▶ ") : QStringLiteral("  "));
    }
    text += QStringLiteral("\nGesamt in Einzelposten: ") + duration(double(sum) / 1e9)
        + QStringLiteral(" von ") + duration(observed) + u'\n';

    if (!snapshot.outliers.isEmpty()) {
        QList<PerfStats::Outlier> byTime = snapshot.outliers;
        // Sorts a copy, since the snapshot is const; outliers with the same time keep the order
        // they have there.
        std::stable_sort(byTime.begin(), byTime.end(),
            [](const PerfStats::Outlier &a, const PerfStats::Outlier &b) { return a.at < b.at; });
        // The limit is only printed here, as "250.0 ms"; the list below is not filtered by it.
        text
            += QStringLiteral("\nAusreißer (einzelne Aufrufe über ") + duration(0.25) + QStringLiteral(")\n");
        for (const PerfStats::Outlier &o : byTime)
            text += QStringLiteral("  nach ") + right(duration(o.at), 9) + QStringLiteral("  ")
                + left(o.name, 16) + duration(double(o.nanos) / 1e9) + u'\n';
    }
    return text;
}

} // namespace mirvo
