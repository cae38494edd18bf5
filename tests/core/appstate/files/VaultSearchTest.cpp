/*
 * Checks the search at three levels: the folding that makes case and accents not count,
 * searchSync() over files on disk, and the delayed search of a running AppState. The tables hold
 * raw bytes where decoding and line splitting are what is being tested. The tests of the delayed
 * search move the rig's clock past kDelayMs by hand and then wait for isRunning() to drop, so the
 * typing pause costs no real time.
 */
#include "StateRig.h"

#include "core/appstate/SearchFold.h"
#include "core/appstate/VaultSearch.h"

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::StateRig;
using mirvo::test::waitUntil;
using Hit = VaultSearch::Hit;

namespace {

// Whether the folded text holds the folded query; the two sides are not interchangeable, since the
// query is the part looked for.
struct FoldCase
{
    QString query;
    QString text;
    bool found;
};

class SearchFoldTest : public ::testing::TestWithParam<FoldCase>
{
};

TEST_P(SearchFoldTest, IgnoresCaseAndDiacritics)
{
    const FoldCase &c = GetParam();
    EXPECT_EQ(SearchFold::fold(c.text).contains(SearchFold::fold(c.query)), c.found);
    // The finder folds only the texts that are not ASCII, with the same answer.
    SearchFold::Finder finder(c.query);
    EXPECT_EQ(finder.foundIn(c.text), c.found);
    EXPECT_EQ(finder.foundIn(c.text), c.found) << "a second text through the same buffer";
}

// Accents are dropped whether they are part of the letter or a combining mark after it, but sharp
// s never becomes ss. The Kelvin sign folds to k. "-" and CR, like "@" and the backtick, differ
// only in the bit 0x20, so lowering case by setting that bit everywhere would match them wrongly.
// In the last row each Korean syllable splits into two letters, which makes the folded text longer
// than its source.
INSTANTIATE_TEST_SUITE_P(Rows, SearchFoldTest,
    ::testing::Values(FoldCase { "cafe", "Ein Café am Markt", true }, FoldCase { "CAFÉ", "cafe", true },
        FoldCase { "uber", "Über den Fluss", true }, FoldCase { "ÜBER", "über", true },
        FoldCase { "cafe", QString::fromUtf8("Cafe\xCC\x81"), true }, FoldCase { "strasse", "Straße", false },
        FoldCase { "plan", "Plane", true }, FoldCase { "😀x", "a😀X", true },
        FoldCase { "plan", "plna", false }, FoldCase { "km", "5 \u212Am", true },
        FoldCase { "person", QString::fromUtf8("pe\xCC\x81rson"), true }, FoldCase { "-1", "x-1", true },
        FoldCase { "-a", "\ra", false }, FoldCase { "@b", "`b", false },
        FoldCase { "straße", "STRAẞE", true }, FoldCase { "", "any", true },
        FoldCase { QString::fromUtf8("\xE1\x84\x80"),
            QString::fromUtf8("\xEA\xB0\x80\xEA\xB0\x80\xEA\xB0\x80"), true }));

// One note, its bytes as stored, and the line hits a query finds in it: line number and preview.
struct NoteCase
{
    // Printed when the row fails; it is not part of the test's name.
    const char *what;
    QByteArray bytes;
    QString query;
    // Line numbers count from 0, and the previews are without blanks around them.
    QList<std::pair<int, QString>> lines;
};

class NoteSearchTest : public ::testing::TestWithParam<NoteCase>
{
};

TEST_P(NoteSearchTest, FindsTheLinesWhoseFoldHoldsTheQuery)
{
    const NoteCase &c = GetParam();
    StateRig rig;
    const QString path = rig.note("n.md", c.bytes);
    // Never cancelled, so the search runs to its end.
    VaultSearch::Token token;
    const QList<Hit> hits = VaultSearch::searchSync(c.query, rig.vaults, token).value_or(QList<Hit>());
    QList<Hit> expected;
    // Expects line hits only. That works because no query in the table occurs in the name "n.md";
    // one that did would add a name hit in front.
    for (const auto &[line, preview] : c.lines)
        expected.append(Hit { Hit::Kind::line, path, line, preview });
    EXPECT_EQ(hits, expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Rows, NoteSearchTest,
    ::testing::Values(NoteCase { "ASCII, any case", "Alpha\nthe PERSON-1 met\n  person-1\t\nperson-2\n",
                          "Person-1", { { 1, "the PERSON-1 met" }, { 2, "person-1" } } },
        NoteCase { "umlauts against an ASCII query",
            "\xC3\x9C"
            "ber den Fluss\nueber\nUBER alles",
            "uber", { { 0, "\u00DCber den Fluss" }, { 2, "UBER alles" } } },
        NoteCase { "an umlaut query against ASCII lines",
            "uber\n\xC3\x9C"
            "berall\nnichts\n",
            "\u00DCBER", { { 0, "uber" }, { 1, "\u00DCberall" } } },
        NoteCase { "decomposed accents", "Cafe\xCC\x81 am Markt\ncaf\xC3\xA9\ncafeteria\n", "CAF\u00C9",
            { { 0, "Cafe\u0301 am Markt" }, { 1, "caf\u00E9" }, { 2, "cafeteria" } } },
        NoteCase {
            "a mark inside an ASCII word", "pe\xCC\x81rson\nperso n\n", "person", { { 0, "pe\u0301rson" } } },
        NoteCase { "sharp s stays apart from ss",
            "Stra\xC3\x9F"
            "e\nstrasse\nSTRA\xC3\x9F"
            "E\n",
            "stra\u00DFe", { { 0, "Stra\u00DFe" }, { 2, "STRA\u00DFE" } } },
        NoteCase { "ss does not find sharp s",
            "Stra\xC3\x9F"
            "e\nSTRASSE\n",
            "strasse", { { 1, "STRASSE" } } },
        NoteCase { "a sign that folds to ASCII", "5 \xE2\x84\xAAm\n5 km\n", "KM",
            { { 0, "5 \u212Am" }, { 1, "5 km" } } },
        NoteCase { "CR LF and CR line ends", "a plan\r\nno\r\n\r\nplan b\rplan c\r\n", "PLAN",
            { { 0, "a plan" }, { 3, "plan b" }, { 4, "plan c" } } },
        NoteCase { "CR LF with umlauts", "f\xC3\xBCr\r\nplan \xC3\xBC\r\n\r\nPlan\r\n", "plan",
            { { 1, "plan \u00FC" }, { 3, "Plan" } } },
        NoteCase { "a byte-order mark is not part of the first line", "\xEF\xBB\xBFplan\nplan\n", "plan",
            { { 0, "plan" }, { 1, "plan" } } },
        NoteCase { "UTF-16 is not read", QByteArray("\xFF\xFEp\0l\0a\0n\0\n\0", 12), "plan", {} },
        NoteCase { "UTF-16 without a mark is not read either", QByteArray("p\0l\0a\0n\0\xE4\0\n\0", 12),
            "plan", {} },
        NoteCase { "characters outside the first plane", "a\xF0\x9F\x98\x80X\n\xF0\x9F\x98\x80\n",
            "\U0001F600x", { { 0, "a\U0001F600X" } } },
        NoteCase { "umlauts fold to their letters", "ASCII only\n\xC3\xA4\xC3\xB6\n", "\u00C4\u00D6",
            { { 1, "\u00E4\u00F6" } } }));

class VaultSearchTest : public ::testing::Test
{
protected:
    QList<Hit> search(const QString &query) const
    {
        VaultSearch::Token token;
        return VaultSearch::searchSync(query, rig.vaults, token).value_or(QList<Hit>());
    }

    StateRig rig;
};

TEST_F(VaultSearchTest, FindsNamesThenLinesWithTrimmedPreviewsAndEveryLineEnd)
{
    const QString plan = rig.note("Plan.md",
        "intro\r\n  - plan one\rnothing\xC2\x85\tPLAN two \xE2\x80\xA8x\xE2\x80\xA9plan three\nend plan");
    const QList<Hit> hits = search("plan");
    const QList<Hit> expected { { Hit::Kind::name, plan, 0, "(Dateiname)" },
        { Hit::Kind::line, plan, 1, "- plan one" }, { Hit::Kind::line, plan, 3, "PLAN two" },
        { Hit::Kind::line, plan, 5, "plan three" }, { Hit::Kind::line, plan, 6, "end plan" } };
    EXPECT_EQ(hits, expected);
    // The id is the kind's letter, the line number, "#" and the path, so it differs between two
    // hits in one note.
    EXPECT_EQ(hits[1].id(), "l1#" + plan);
    EXPECT_EQ(hits[0].id(), "n0#" + plan);
}

TEST_F(VaultSearchTest, TheExtensionIsPartOfTheNameAndHiddenFoldersAreNeverSearched)
{
    rig.note("a.md", "x");
    rig.note("Sub/b.md", "x");
    // The text of these files is "md", so reading any of them would add a line hit, and listing
    // one would add its name.
    rig.note(".trash/c.md", "md");
    rig.note(".hidden/d.md", "md");
    rig.note("node_modules/e.md", "md");
    rig.note("f.txt", "md");
    const QList<Hit> hits = search("md");
    QStringList names;
    for (const Hit &h : hits) {
        EXPECT_EQ(h.kind, Hit::Kind::name);
        names << QFileInfo(h.file).fileName();
    }
    // The order in which the folders are walked is not fixed.
    names.sort();
    EXPECT_EQ(names, (QStringList { "a.md", "b.md" }));
}

TEST_F(VaultSearchTest, ANoteThatIsNotUtf8GivesItsNameOnly)
{
    // The bytes FF and FE never occur in UTF-8. The whole text is passed over, even the "plan"
    // before them.
    rig.note("bad plan.md", "plan \xFF\xFE plan\n");
    const QList<Hit> hits = search("plan");
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].kind, Hit::Kind::name);
}

TEST_F(VaultSearchTest, ALineHitEndsTheSearchAtTheLimitWhileNameHitsMayPassIt)
{
    QByteArray many;
    for (int i = 0; i < 200; ++i)
        many += "word " + QByteArray::number(i) + "\n";
    // 200 lines match, more than the limit allows, so the search has to stop inside this note.
    rig.note("a.md", many);
    EXPECT_EQ(search("word").size(), VaultSearch::kHitLimit);

    // 149 line hits, then a note whose name and text match: its name hit makes 150 without ending
    // the search, and its first line hit makes 151.
    StateRig other;
    QByteArray lines;
    for (int i = 0; i < 149; ++i)
        lines += "word\n";
    mirvo::test::writeFile(other.vaults[0] + "/a.md", lines);
    mirvo::test::writeFile(other.vaults[0] + "/Sub/word.md", "word\nword\n");
    VaultSearch::Token token;
    const auto hits = VaultSearch::searchSync("word", other.vaults, token);
    ASSERT_TRUE(hits);
    // The walk order is the file system's: the limit is reached either inside a.md or in word.md.
    if (hits->first().file.endsWith("a.md")) {
        EXPECT_EQ(hits->size(), 151);
        EXPECT_EQ(hits->at(149).kind, Hit::Kind::name);
    } else {
        // Here word.md gives one name and two lines, and 147 lines of a.md fill up to 150.
        EXPECT_EQ(hits->size(), 150);
    }
}

TEST_F(VaultSearchTest, ACancelledSearchReturnsNothing)
{
    for (int i = 0; i < 40; ++i)
        rig.note(QString("n%1.md").arg(i), "plan\n");
    VaultSearch::Token token;
    token.cancel();
    // A cancelled search gives no value, which callers can tell from the empty list of a search
    // that found nothing. This holds for a query with matches and for one without.
    EXPECT_FALSE(VaultSearch::searchSync("plan", rig.vaults, token));
    EXPECT_FALSE(VaultSearch::searchSync("nowhere", rig.vaults, token));
}

TEST_F(VaultSearchTest, SearchesAllVaultsInOrderAfterThePause)
{
    StateRig two({ "A", "B" });
    mirvo::test::writeFile(two.vaults[0] + "/one.md", "plan A\n");
    mirvo::test::writeFile(two.vaults[1] + "/two.md", "plan B\n");
    AppState &state = two.start();
    VaultSearch &search = state.search();
    // Neither note has a blank before or a tab after "plan", so hits depend on the query being
    // trimmed.
    search.setQuery(" plan\t");
    // The flag goes up with the keystroke, not when the worker starts.
    EXPECT_TRUE(search.isRunning());
    // Stops one millisecond short; the step of 1 further down completes the pause.
    two.clock->advance(VaultSearch::kDelayMs - 1);
    // Nothing runs before the pause is over.
    QCoreApplication::processEvents();
    EXPECT_TRUE(search.hits().isEmpty());
    two.clock->advance(1);
    ASSERT_TRUE(waitUntil([&] { return !search.isRunning(); }));
    // The hits keep the order of the vault list, so the primary vault's note comes first.
    ASSERT_EQ(search.hits().size(), 2);
    EXPECT_EQ(search.hits()[0].preview, "plan A");
    EXPECT_EQ(search.hits()[1].preview, "plan B");

    // One character (blanks around it do not count) clears the result at once.
    search.setQuery(" p ");
    EXPECT_FALSE(search.isRunning());
    EXPECT_TRUE(search.hits().isEmpty());
}

TEST_F(VaultSearchTest, AResultOvertakenByANewerQueryIsNeverShown)
{
    for (int i = 0; i < 50; ++i)
        rig.note(QString("n%1.md").arg(i), "plan\n");
    AppState &state = rig.start();
    VaultSearch &search = state.search();
    QList<int> sizes;
    // Declared after sizes and so destroyed before it, which ends the connection while the list
    // still exists.
    QObject context;
    QObject::connect(
        &search, &VaultSearch::hitsChanged, &context, [&] { sizes << int(search.hits().size()); });
    search.setQuery("plan");
    rig.clock->advance(VaultSearch::kDelayMs);
    // The first search is on the worker now; the next keystroke comes before its result is handed
    // over, so that result is dropped (or the search cancelled) and the running flag stays up.
    search.setQuery("nothing here");
    EXPECT_TRUE(search.isRunning());
    rig.clock->advance(VaultSearch::kDelayMs);
    ASSERT_TRUE(waitUntil([&] { return !search.isRunning(); }));
    // Only the empty result of the newer query was published.
    EXPECT_EQ(sizes, QList<int> { 0 });

    // Typing on within the pause runs only the last query.
    search.setQuery("pl");
    // Still within the pause, so the next keystroke starts it anew and "pl" is never searched. It
    // would match all 50 notes too, and its result would show up as one more entry in sizes.
    rig.clock->advance(100);
    search.setQuery("plan");
    rig.clock->advance(VaultSearch::kDelayMs);
    ASSERT_TRUE(waitUntil([&] { return !search.isRunning(); }));
    // One hit from each of the 50 notes, published once after the earlier 0.
    EXPECT_EQ(sizes, (QList<int> { 0, 50 }));
}

} // namespace
