/*
 * Compares what L() returns with expected text for plain lookups, for formatting with arguments
 * and for the German tables, then checks the German JSON files against their English keys. The
 * active language and the default QLocale belong to the whole process, so the tests set them
 * before calling L() and put them back. A LanguageEnv does this for the language and must live as
 * long as the lookups that depend on it. The last test reads the tables from the source folder and
 * uses placeholders() to compare each translation with its key.
 */
#include "core/i18n/Localization.h"
#include "LanguageEnv.h"
#include "core/tasks/TaskPriority.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace mirvo;
using mirvo::test::LanguageEnv;

namespace {

TEST(Localization, EnglishKeysAndFormats)
{
    // Must stand before the rows, because their L() calls run while the array is being built.
    LanguageEnv env(LanguageEnv::Vars { { "LANG", "en_US.UTF-8" } });
    // Without arguments the text comes back untouched, "%%" included; with arguments "%%" becomes
    // "%". A placeholder whose argument is missing turns into nothing, and a surplus argument is
    // dropped. Numbered placeholders pick by position: "%2$@ … %1$lld" with 3 and "Tasks" gives
    // "Tasks … 3". Inserted text is not scanned again, so an argument containing "%1$@" survives
    // as it is.
    const std::pair<QString, QString> rows[] = {
        { L("Saved: %@"), QStringLiteral("Saved: %@") },
        { L("100% sure, %d%%"), QStringLiteral("100% sure, %d%%") },
        { L("No entry for this key"), QStringLiteral("No entry for this key") },
        { L("Saved: %@", "Inbox.md"), QStringLiteral("Saved: Inbox.md") },
        { L("Saved: %@", QStringLiteral("Äpfel/ö.md")), QStringLiteral("Saved: Äpfel/ö.md") },
        { L("%lld of %lld", 2, qint64(5)), QStringLiteral("2 of 5") },
        { L("%d%% done", 50), QStringLiteral("50% done") },
        { L("%2$@ … %1$lld", 3, "Tasks"), QStringLiteral("Tasks … 3") },
        { L("%1$@ and %1$@", "a"), QStringLiteral("a and a") },
        { L("%lld tasks", -12), QStringLiteral("-12 tasks") },
        { L("Not %@ a %z placeholder", "quite"), QStringLiteral("Not quite a %z placeholder") },
        { L("Ends in %", "x"), QStringLiteral("Ends in %") },
        { L("Keeps %@ as given", "%1$@ %@"), QStringLiteral("Keeps %1$@ %@ as given") },
        { L("Helper started, model %1$@ loaded in %2$.1f s (port %3$lld)", "m.gguf", 2.345, 8080),
            QStringLiteral("Helper started, model m.gguf loaded in 2.3 s (port 8080)") },
        { L("Model %1$@ — %2$lld tokens in %3$.2f s (%4$.1f tokens/s)", "m", 120, 4.0, 30.0),
            QStringLiteral("Model m — 120 tokens in 4.00 s (30.0 tokens/s)") },
        { L("%.0f%%", 99.6), QStringLiteral("100%") },
        { L("%02d:%02d", 7, 5), QStringLiteral("07:05") },
        { L("%8.3f|", 3.14159), QStringLiteral("   3.142|") },
        { L("%02X%02X", 10, 255), QStringLiteral("0AFF") },
        { L("%f", 1.5), QStringLiteral("1.500000") },
        { L("%.1f", 1234567.26), QStringLiteral("1234567.3") },
        { L("%@ and %lld", 7, "text"), QStringLiteral("7 and text") },
        { L("%@ missing %@", "one"), QStringLiteral("one missing ") },
        { L("50% off %@", "now"), QStringLiteral("50% off now") },
        { L("%0$@ never", "x"), QStringLiteral(" never") },
    };
    for (const auto &[got, expected] : rows)
        EXPECT_EQ(got, expected);
}

TEST(Localization, NumbersFollowTheLocaleWithoutGrouping)
{
    // A default-constructed QLocale takes on the current default, which makes it the value to
    // restore. The checks in between are EXPECT, which carry on after a failure, so the restore is
    // still reached.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(L("%.1f s", 12345.26), QStringLiteral("12345,3 s"));
    EXPECT_EQ(L("%lld notes", 12345), QStringLiteral("12345 notes"));
    QLocale::setDefault(before);
    EXPECT_EQ(L("%.1f s", 12345.26), QStringLiteral("12345.3 s"));
}

TEST(Localization, GermanTablesWhenGermanIsInForce)
{
    LanguageEnv env(LanguageEnv::Vars { { "LANG", "de_DE.UTF-8" } });
    ASSERT_EQ(Localization::activeLanguage(), QStringLiteral("de"));
    EXPECT_EQ(L("Overdue"), QStringLiteral("Überfällig"));
    EXPECT_EQ(L("No date"), QStringLiteral("Ohne Datum"));
    EXPECT_EQ(L("Text without a German entry: %@"), QStringLiteral("Text without a German entry: %@"))
        << "no entry: the key itself";
    EXPECT_EQ(L("Could not write %1$@: %2$@", "/c/config.json", "Disk full"),
        QStringLiteral("/c/config.json konnte nicht geschrieben werden: Disk full"));
    EXPECT_EQ(TaskPriority(TaskPriority::lowest).displayName(), QStringLiteral("Sehr niedrig"));
    EXPECT_EQ(TaskPriority(TaskPriority::highest).displayName(), QStringLiteral("Höchste"));

    // The explicit choice wins although LANG still says German. The destructor of env drops it
    // again by setting an empty language.
    Localization::setActiveLanguage(QStringLiteral("en"));
    EXPECT_EQ(L("Overdue"), QStringLiteral("Overdue"));
    EXPECT_EQ(TaskPriority(TaskPriority::none).displayName(), QStringLiteral("None"));
}

// The placeholders of a text as (argument number, kind) pairs, in argument order.
std::vector<std::pair<int, QChar>> placeholders(const QString &text)
{
    // Group 1 is the explicit argument number, if there is one, and group 2 the conversion letter.
    // Flags, width, precision and length are matched but not captured, so "%d" and "%lld" count as
    // equal.
    static const QRegularExpression re(
        QStringLiteral("%(?:(\\d+)\\$)?[-+ 0#]*\\d*(?:\\.\\d+)?(?:ll|l|h|q|z)?([@diuxXfFeEgG])"));
    std::vector<std::pair<int, QChar>> out;
    int next = 1;
    // "%%" has to go first: in "%d%% done" the second percent sign, the blank (a valid flag) and
    // the "d" would otherwise match as another placeholder.
    auto it = re.globalMatch(QString(text).replace(QStringLiteral("%%"), QString()));
    while (it.hasNext()) {
        const auto m = it.next();
        // Unnumbered placeholders count up from 1; a numbered one leaves that count alone.
        const int index = m.capturedLength(1) ? m.captured(1).toInt() : next++;
        const QChar conv = m.captured(2).at(0);
        const QChar kind = conv == u'@' ? u'@' : QStringView(u"fFeEgG").contains(conv) ? u'f' : u'd';
        out.emplace_back(index, kind);
    }
    // Sorting lets a translation reorder numbered placeholders: "%2$@ %1$lld" and "%lld %@" both
    // give (1, d), (2, @). Repeats stay in the list, so using an argument twice differs from using
    // it once.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Localization, EveryGermanEntryKeepsItsPlaceholders)
{
    // With the variable unset the path begins at "/src", no tables are found there and the test is
    // skipped instead of failing.
    const QString dir = qEnvironmentVariable("MIRVO_TEST_SOURCE_DIR") + QStringLiteral("/src/core/i18n/de");
    const QStringList tables = QDir(dir).entryList({ QStringLiteral("*.json") }, QDir::Files);
    if (tables.isEmpty())
        GTEST_SKIP() << "source folder not known: " << dir.toStdString();
    // The tables are merged into one: a key translated twice would show either text by chance.
    std::map<std::string, std::pair<std::string, QString>> seen;
    for (const QString &name : tables) {
        QFile f(dir + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        // The last argument turns exceptions off. Malformed JSON then yields a discarded value,
        // which is not an object, and the next assertion names the file.
        const auto j = nlohmann::json::parse(f.readAll().toStdString(), nullptr, false);
        ASSERT_TRUE(j.is_object()) << name.toStdString() << " is not a JSON object";
        for (const auto &[key, value] : j.items()) {
            ASSERT_TRUE(value.is_string()) << name.toStdString() << ": " << key;
            const QString english = QString::fromStdString(key);
            const QString german = QString::fromStdString(value.get<std::string>());
            EXPECT_FALSE(german.trimmed().isEmpty()) << key;
            EXPECT_EQ(placeholders(german), placeholders(english)) << name.toStdString() << ": " << key;
            // try_emplace keeps the first text and file name for a key. A later table may repeat
            // the key as long as its text is identical.
            const auto [it, fresh] = seen.try_emplace(key, value.get<std::string>(), name);
            EXPECT_TRUE(fresh || it->second.first == value.get<std::string>())
                << key << ": \"" << it->second.first << "\" in " << it->second.second.toStdString() << ", \""
                << value.get<std::string>() << "\" in " << name.toStdString();
        }
    }
}

} // namespace
