/*
 * Compares the text of the performance report with exact strings, from one duration up to a whole
 * report. Two tables of cases feed duration() and row(), and fixture() supplies one snapshot that
 * both render() tests share. Each of these passes its own end time as the snapshot's start plus an
 * offset, so the result does not depend on when the test runs. The last test goes through
 * PerfStats::report() instead, which reads process-wide state, so it sets the switches itself for
 * the length of a scope.
 */
#include "core/perf/PerfReport.h"
#include "core/perf/PerfStats.h"
#include "support/PerfSwitches.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace mirvo;
using namespace std::chrono_literals;
using mirvo::test::ScopedLocale;

namespace {

// Nanoseconds in a millisecond. Entries and outliers hold nanoseconds, while duration() takes
// seconds.
constexpr std::uint64_t kMs = 1'000'000;

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The text is UTF-8 because of the µ sign.
struct DurationCase
{
    const char *name;
    double seconds;
    const char *text;
};

class PerfDuration : public testing::TestWithParam<DurationCase>
{
};

// A German locale must not turn the decimal point into a comma.
TEST_P(PerfDuration, Formats)
{
    // Has to be set before duration() runs, since the formatting is what the locale could change.
    const ScopedLocale german("de_DE.UTF-8");
    EXPECT_EQ(PerfReport::duration(GetParam().seconds), QString::fromUtf8(GetParam().text));
}

// The edges between units matter here. 59.6 is below a minute and keeps two decimals, but from 60
// on the value is rounded to whole seconds before it is split: 119.7 becomes 120 and so 2:00, not
// 1:60. There is no hour unit, so 3599.6 rounds to 3600 and gives 60:00. 0.001 is still written in
// milliseconds, and zero falls through to microseconds.
INSTANTIATE_TEST_SUITE_P(Ranges, PerfDuration,
    testing::Values(DurationCase { "minutes", 75, "1:15 min" }, DurationCase { "oneMinute", 60, "1:00 min" },
        DurationCase { "justUnderAMinute", 59.6, "59.60 s" },
        DurationCase { "secondsRoundUpIntoTheNextMinute", 119.7, "2:00 min" },
        DurationCase { "anHour", 3599.6, "60:00 min" }, DurationCase { "seconds", 1.5, "1.50 s" },
        DurationCase { "milliseconds", 0.25, "250.0 ms" }, DurationCase { "oneMillisecond", 0.001, "1.0 ms" },
        DurationCase { "microseconds", 0.000042, "42 µs" }, DurationCase { "nothing", 0, "0 µs" }),
    [](const auto &row) { return std::string(row.param.name); });

struct RowCase
{
    const char *name;
    const char *mark;
    // Filled in the order count, total nanoseconds, longest call in nanoseconds, units.
    PerfStats::Entry entry;
    // A fraction of one: 0.125 prints as 12.5 %. A missing share prints a dash, which differs from
    // a share of zero, printed as 0.0 %.
    std::optional<double> share;
    // Put in front of the name and not counted in its column, so a row with a lead is wider by the
    // lead's length.
    const char *lead;
    const char *line;
};

class PerfRow : public testing::TestWithParam<RowCase>
{
};

TEST_P(PerfRow, FillsTheColumns)
{
    const RowCase &c = GetParam();
    EXPECT_EQ(PerfReport::row(QString::fromUtf8(c.mark), c.entry, c.share, QString::fromUtf8(c.lead)),
        QString::fromUtf8(c.line));
}

// The last column is units divided by count without a remainder: 7 units in 2 calls give 3. Zero
// units give a dash, not 0. Names are padded but never cut: from sixteen characters on, each
// further character pushes the rest of the row one place to the right, so such rows no longer line
// up with the header.
INSTANTIATE_TEST_SUITE_P(Columns, PerfRow,
    testing::Values(RowCase { "unitsDividedWholeNumbers", "vaultIndex", { 2, 30 * kMs, 20 * kMs, 7 }, 0.125,
                        "", "vaultIndex              2    30.0 ms   12.5 %    20.0 ms              3\n" },
        RowCase { "noUnitsShowADash", "calendarQuery", { 4, 2 * kMs, kMs, 0 }, 0.0, "",
            "calendarQuery           4     2.0 ms    0.0 %     1.0 ms              –\n" },
        RowCase { "operationWithoutShare", "editorLoad", { 1, 1500 * kMs, 1500 * kMs, 2000 }, std::nullopt,
            "▶ ", "▶ editorLoad              1     1.50 s        –     1.50 s           2000\n" },
        RowCase { "sixteenCharactersTakeOneSpace", "viewTaskOverview", { 1, 0, 0, 0 }, 1.0, "",
            "viewTaskOverview         1       0 µs  100.0 %       0 µs              –\n" },
        RowCase { "longerNamesWidenTheRow", "aVeryLongSpanName", { 1, 0, 0, 0 }, 1.0, "",
            "aVeryLongSpanName         1       0 µs  100.0 %       0 µs              –\n" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(PerfReport, HeaderLine)
{
    // Two blanks are as wide as the "▶ " mark, so this header lines up with rows that carry either
    // lead.
    EXPECT_EQ(PerfReport::header(QStringLiteral("  ")),
        "  Marke             Aufrufe     gesamt   Anteil   längster   Menge/Aufruf\n");
}

// The totals are picked for easy shares: vaultIndex and calendarQuery add up to 2000 ms, which
// makes 75 % and 25 %. The other two names are reported as operations, which get no share and stay
// out of that sum.
PerfStats::Snapshot fixture()
{
    PerfStats::Snapshot s;
    // A fixed start. The tests add their offset to it, so the observed time is known exactly.
    s.since = PerfStats::WallClock::time_point(1'800'000'000s);
    s.entries[QStringLiteral("vaultIndex")] = { 2, 1500 * kMs, 1200 * kMs, 7 };
    s.entries[QStringLiteral("calendarQuery")] = { 3, 500 * kMs, 300 * kMs, 0 };
    s.entries[QStringLiteral("editorLoad")] = { 1, 400 * kMs, 400 * kMs, 2000 };
    s.entries[QStringLiteral("liveResize")] = { 1, 2000 * kMs, 2000 * kMs, 0 };
    // Kept longest first; the report lists them as they happened.
    s.outliers = { { QStringLiteral("liveResize"), 2000 * kMs, 75.25 },
        { QStringLiteral("vaultIndex"), 1200 * kMs, 0 }, { QStringLiteral("editorLoad"), 400 * kMs, 3.5 },
        { QStringLiteral("calendarQuery"), 300 * kMs, 0.042 } };
    return s;
}

TEST(PerfReport, FullReportInAGermanLocale)
{
    const ScopedLocale german("de_DE.UTF-8");
    const PerfStats::Snapshot s = fixture();
    // In both tables the larger total comes first, against the alphabet: vaultIndex before
    // calendarQuery, liveResize before editorLoad. The sum line says 2.00 s because only the
    // single items count; with the operations it would be 4.40 s. The outliers are sorted by their
    // third field, the seconds since the start, so 75.25 comes last and prints as 1:15 min.
    const QString expected
        = QString::fromUtf8("Mirvo-Leistungsbericht — 1:30 min beobachtet\n"
                            "\n"
                            "Einzelposten (ergeben zusammen 100 %)\n"
                            "  Achtung: „view…“ misst nur den Aufbau der Ansichtsbeschreibung,\n"
                            "  NICHT Layout und Zeichnen. Dafür stehen die Vorgänge unten.\n"
                            "Marke             Aufrufe     gesamt   Anteil   längster   Menge/Aufruf\n"
                            "vaultIndex              2     1.50 s   75.0 %     1.20 s              3\n"
                            "calendarQuery           3   500.0 ms   25.0 %   300.0 ms              –\n"
                            "\n"
                            "Vorgänge (enthalten die Einzelposten — nicht mit ihnen addieren)\n"
                            "  Mit ▶ markierte messen bis der Hauptthread wieder frei ist,\n"
                            "  also bis wirklich sichtbar. Die übrigen nur den Aufruf selbst.\n"
                            "  Marke             Aufrufe     gesamt   Anteil   längster   Menge/Aufruf\n"
                            "  liveResize              1     2.00 s        –     2.00 s              –\n"
                            "▶ editorLoad              1   400.0 ms        –   400.0 ms           2000\n"
                            "\n"
                            "Gesamt in Einzelposten: 2.00 s von 1:30 min\n"
                            "\n"
                            "Ausreißer (einzelne Aufrufe über 250.0 ms)\n"
                            "  nach      0 µs  vaultIndex      1.20 s\n"
                            "  nach   42.0 ms  calendarQuery   300.0 ms\n"
                            "  nach    3.50 s  editorLoad      400.0 ms\n"
                            "  nach  1:15 min  liveResize      2.00 s\n");
    // 90.4 seconds are rounded to 90, hence 1:30 min in the title and in the sum line.
    EXPECT_EQ(PerfReport::render(s, *s.since + 90400ms), expected);
}

TEST(PerfReport, OnlyOperations)
{
    PerfStats::Snapshot s = fixture();
    // Without these two only operations are left, so the first table has no rows and its heading
    // has to go as well.
    s.entries.erase(QStringLiteral("vaultIndex"));
    s.entries.erase(QStringLiteral("calendarQuery"));
    s.outliers.clear();
    const QString text = PerfReport::render(s, *s.since + 2s);
    // The bracket is needed: the word alone still occurs in the operations heading and in the sum
    // line.
    EXPECT_FALSE(text.contains("Einzelposten (")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nVorgänge (")) << text.toStdString();
    // The sum line stays even when there is nothing to add up. It is also the end of the text,
    // because an empty outlier list leaves out its whole section.
    EXPECT_TRUE(text.endsWith("\n\nGesamt in Einzelposten: 0 µs von 2.00 s\n")) << text.toStdString();
}

TEST(PerfReport, WhatItSaysBeforeAnythingIsMeasuredAndWhileOff)
{
    {
        // The inner block ends this scope before the next one begins, so the two settings do not
        // overlap. The expected text also needs the store to be empty at this point.
        const mirvo::test::ScopedPerfSwitches on(true, false);
        EXPECT_EQ(PerfStats::report(), "Leistungsmessung ist an, aber noch nichts gemessen.");
    }
    const mirvo::test::ScopedPerfSwitches off(false, false);
    // A timing recorded while off must not turn the answer into a table; the report still explains
    // how to switch measuring on.
    PerfStats::record("vaultIndex", kMs, 0);
    EXPECT_EQ(PerfStats::report(),
        QString::fromUtf8("Leistungsmessung ist aus.\n"
                          "\n"
                          "Einschalten ohne Terminal:\n"
                          "    Menü „Entwicklung“ → „Beim nächsten Start messen“, dann die App neu starten.\n"
                          "\n"
                          "Oder beim Start aus dem Terminal:\n"
                          "    MIRVO_PERF=1 mirvo\n"
                          "\n"
                          "Danach die App wie gewohnt benutzen und diesen Bericht erneut abrufen."));
}

} // namespace
