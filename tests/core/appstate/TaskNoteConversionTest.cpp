// Task lines turned into task notes: the line left behind, the note's frontmatter, a taken name,
// a line that changed on disk, and a whole note at once after asking.
#include "TaskRig.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskNoteConversion.h"

#include <QDir>
#include <QFileInfo>

using namespace mirvo;
using mirvo::test::TaskRig;

namespace {

const char kMarkerLine[] = "  * [x] Review >2026-07-13 !hoch <!-- evt:E1 -->";

TEST(TaskNoteConversionTest, ADoneIndentedLineBecomesALinkAndItsNoteCarriesTheTask)
{
    TaskRig rig;
    rig.write("Templates/Task.md", "# {{title}}\n");
    rig.write("Projekt.md", QByteArray("# Projekt\n") + kMarkerLine + "\nend\n");
    rig.reindex();
    const auto url = rig.state->taskNoteConversion().convertToNote(rig.task("Projekt.md", 1), true);
    ASSERT_TRUE(url);
    EXPECT_EQ(*url, rig.note("Aufgaben/Review.md"));
    EXPECT_EQ(rig.read("Projekt.md"), "# Projekt\n  - [[Review]]\nend\n");
    EXPECT_EQ(rig.read("Aufgaben/Review.md"),
        "---\ntyp: aufgabe\nstatus: erledigt\nfaellig: 2026-07-13\nprio: hoch\ntermin: E1\nangelegt: "
        "2026-07-13\nerledigt: 2026-07-13\n---\n\n# Review\n");
    EXPECT_EQ(rig.state->note().openedFile(), rig.note("Aufgaben/Review.md"));
    EXPECT_EQ(rig.state->status().text(), "Converted to note: Review");
    // The index reads the note back as the same task.
    rig.reindex();
    const VaultTask back = rig.task("Aufgaben/Review.md", -1);
    EXPECT_EQ(back.title, "Review");
    EXPECT_EQ(back.status, TaskStatus::done);
    EXPECT_EQ(back.eventID, "E1");
}

struct ConversionCase
{
    const char *name;
    const char *line;
    const char *existing; // a task note already under the name; nullptr: none
    const char *lineAfter;
    const char *noteName;
};

class ConversionCases : public testing::TestWithParam<ConversionCase>
{
};

TEST_P(ConversionCases, NamesTheNoteAfterTheShownTitle)
{
    const ConversionCase &c = GetParam();
    TaskRig rig;
    if (c.existing)
        rig.write(QString("Aufgaben/") + c.existing + ".md", "mine\n");
    rig.write("a.md", QByteArray(c.line) + "\n");
    rig.reindex();
    const auto url = rig.state->taskNoteConversion().convertToNote(rig.task("a.md", 0), false);
    ASSERT_TRUE(url);
    EXPECT_EQ(QFileInfo(*url).completeBaseName(), c.noteName);
    EXPECT_EQ(rig.read("a.md").toStdString(), std::string(c.lineAfter) + "\n");
    if (c.existing) {
        EXPECT_EQ(rig.read(QString("Aufgaben/") + c.existing + ".md"), "mine\n");
    }
    EXPECT_EQ(rig.state->note().openedFile(), std::nullopt);
    rig.settle();
}

INSTANTIATE_TEST_SUITE_P(Lines, ConversionCases,
    testing::Values(
        ConversionCase { "Plain", "- [ ] Call Bob !mittel", nullptr, "- [[Call Bob]]", "Call Bob" },
        ConversionCase { "AliasAndHeadingShowTheirText",
            "\t- [/] Call [[Supplier|the supplier]] re [[Budget#Q3]]", nullptr,
            "\t- [[Call the supplier re Budget]]", "Call the supplier re Budget" },
        ConversionCase { "PathCharacters", "- [ ] Plan: Q3/Q4 [[Budget]]", nullptr,
            "- [[Plan- Q3-Q4 Budget]]", "Plan- Q3-Q4 Budget" },
        ConversionCase { "TakenNameGetsANumber", "+ [ ] Review", "Review", "- [[Review 2]]", "Review 2" }),
    [](const testing::TestParamInfo<ConversionCase> &p) { return std::string(p.param.name); });

TEST(TaskNoteConversionTest, ALineChangedOnDiskIsNotReplacedAndNoNoteIsLeft)
{
    TaskRig rig;
    rig.write("a.md", "- [ ] Review\n- [ ] Other\n");
    rig.reindex();
    const VaultTask task = rig.task("a.md", 0);
    rig.write("a.md", "- [x] Review\n- [ ] Other\n");
    EXPECT_EQ(rig.state->taskNoteConversion().convertToNote(task, true), std::nullopt);
    EXPECT_EQ(rig.state->status().text(),
        "Task line not replaced: Line 1 in a.md was changed in the meantime — skipped. Please try again.");
    EXPECT_EQ(rig.read("a.md"), "- [x] Review\n- [ ] Other\n");
    EXPECT_FALSE(QFileInfo::exists(rig.note("Aufgaben/Review.md")));
    // Nor what came with the note: the folder, its base file and the template were not there.
    EXPECT_FALSE(QFileInfo::exists(rig.note("Aufgaben")));
    EXPECT_FALSE(QFileInfo::exists(rig.note("Templates")));
    EXPECT_EQ(rig.state->note().openedFile(), std::nullopt);
    rig.settle();
}

// A refused conversion into a task-note folder the user already has: the folder, their notes and
// the base file they keep stay as they were.
TEST(TaskNoteConversionTest, ARefusedConversionLeavesAFolderThatWasThere)
{
    TaskRig rig;
    rig.write("Aufgaben/Alt.md", "mine\n");
    rig.write("Aufgaben/Aufgaben.base", "my view\n");
    rig.write("Templates/Task.md", "# {{title}}\n");
    rig.write("a.md", "- [ ] Review\n");
    rig.reindex();
    const VaultTask task = rig.task("a.md", 0);
    rig.write("a.md", "- [ ] Review later\n");
    EXPECT_EQ(rig.state->taskNoteConversion().convertToNote(task, true), std::nullopt);
    EXPECT_EQ(QDir(rig.note("Aufgaben")).entryList(QDir::Files), (QStringList { "Alt.md", "Aufgaben.base" }));
    EXPECT_EQ(rig.read("Aufgaben/Aufgaben.base"), "my view\n");
    EXPECT_EQ(rig.read("Templates/Task.md"), "# {{title}}\n");
    rig.settle();
}

// A title longer than a file name may be gives a note name of at most 240 bytes, cut between two
// characters as a reader sees them; the line links the note by that name.
struct LongTitle
{
    const char *name;
    const char *head;
    const char *piece; // repeated after the head to make the title
    int times;
    int kept; // how often the piece is in the note's name
};

class LongTitles : public testing::TestWithParam<LongTitle>
{
};

TEST_P(LongTitles, AreCutAt240BytesOnACharacterBoundary)
{
    const LongTitle &c = GetParam();
    TaskRig rig;
    const QString head = QString::fromUtf8(c.head);
    const QString piece = QString::fromUtf8(c.piece);
    rig.write("a.md", ("- [ ] " + head + piece.repeated(c.times) + "\n").toUtf8());
    rig.reindex();
    const auto url = rig.state->taskNoteConversion().convertToNote(rig.task("a.md", 0), false);
    ASSERT_TRUE(url);
    const QString name = head + piece.repeated(c.kept);
    EXPECT_EQ(QFileInfo(*url).completeBaseName(), name);
    EXPECT_TRUE(QFileInfo::exists(*url));
    EXPECT_EQ(rig.read("a.md"), "- [[" + name + "]]\n");
    rig.settle();
}

INSTANTIATE_TEST_SUITE_P(Titles, LongTitles,
    testing::Values(LongTitle { "Ascii", "", "a", 600, 240 },
        // After the odd first byte the 240th byte falls inside a letter.
        LongTitle { "Umlauts", "x", "ä", 300, 119 }, LongTitle { "Emoji", "ab", "🌱", 150, 59 },
        // A letter with its combining accent (three bytes) is kept or left out as one.
        LongTitle { "CombiningAccents", "x", "e\u0301", 200, 79 }),
    [](const testing::TestParamInfo<LongTitle> &p) { return std::string(p.param.name); });

} // namespace
