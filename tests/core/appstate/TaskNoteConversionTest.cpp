// Task lines turned into task notes: the line left behind, the note's frontmatter, a taken name,
// a line that changed on disk, and a whole note at once after asking.
#include "TaskRig.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskNoteConversion.h"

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

TEST(TaskNoteConversionTest, ALineChangedOnDiskIsNotReplacedAndTheNoteStays)
{
    TaskRig rig;
    rig.write("a.md", "- [ ] Review\n- [ ] Other\n");
    rig.reindex();
    const VaultTask task = rig.task("a.md", 0);
    rig.write("a.md", "- [x] Review\n- [ ] Other\n");
    EXPECT_EQ(rig.state->taskNoteConversion().convertToNote(task, true), std::nullopt);
    EXPECT_EQ(rig.state->status().text(),
        "Task line not replaced: Line 1 in a.md was changed in the meantime — skipped. Please run `mirvo "
        "sync` "
        "again.");
    EXPECT_EQ(rig.read("a.md"), "- [x] Review\n- [ ] Other\n");
    EXPECT_TRUE(QFileInfo::exists(rig.note("Aufgaben/Review.md")));
    EXPECT_EQ(rig.state->note().openedFile(), std::nullopt);
    rig.settle();
}

TEST(TaskNoteConversionTest, ATaskNoteIsItsOwnNote)
{
    TaskRig rig;
    const QByteArray text = "---\ntyp: aufgabe\nstatus: offen\n---\n\n# Review\n";
    rig.write("Aufgaben/Review.md", text);
    rig.reindex();
    EXPECT_EQ(rig.state->taskNoteConversion().convertToNote(rig.task("Aufgaben/Review.md", -1), true),
        rig.note("Aufgaben/Review.md"));
    EXPECT_EQ(rig.read("Aufgaben/Review.md"), QString::fromUtf8(text));
    EXPECT_EQ(rig.state->status().text(), QString());
}

TEST(TaskNoteConversionTest, AllTaskLinesOfANoteAfterAsking)
{
    TaskRig rig([](Config &config) { config.taskNotesFolder = QString("Projekte/Aufgaben"); });
    const QByteArray text = "# Woche\n- [ ] Eins\nText\n  - [x] Zwei\n- [-] Drei >2026-07-20\n- Keine\n";
    rig.write("Woche.md", text);
    rig.reindex();
    auto &conversion = rig.state->taskNoteConversion();

    std::optional<std::pair<int, QString>> asked;
    conversion.convertAllTasksToNotes(rig.note("Woche.md"), [&](int count, const QString &folder) {
        asked = { count, folder };
        return false;
    });
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->first, 3);
    EXPECT_EQ(asked->second, "Projekte/Aufgaben");
    EXPECT_EQ(rig.read("Woche.md"), QString::fromUtf8(text));
    EXPECT_FALSE(QFileInfo::exists(rig.note("Projekte/Aufgaben/Eins.md")));
    EXPECT_EQ(rig.state->status().text(), QString());

    conversion.convertAllTasksToNotes(rig.note("Woche.md"), [](int, const QString &) { return true; });
    EXPECT_EQ(rig.read("Woche.md"), "# Woche\n- [[Eins]]\nText\n  - [[Zwei]]\n- [[Drei]]\n- Keine\n");
    for (const char *name : { "Eins", "Zwei", "Drei" })
        EXPECT_TRUE(QFileInfo::exists(rig.note(QString("Projekte/Aufgaben/") + name + ".md"))) << name;
    EXPECT_EQ(rig.state->status().text(), "3 tasks converted to notes.");

    // Converted, the note holds no task lines any more: nothing is asked.
    rig.reindex();
    bool askedAgain = false;
    conversion.convertAllTasksToNotes(
        rig.note("Woche.md"), [&](int, const QString &) { return askedAgain = true; });
    EXPECT_FALSE(askedAgain);
    EXPECT_EQ(rig.state->status().text(), "No task lines in this note.");
    rig.settle();
}

TEST(TaskNoteConversionTest, LinesThatChangedAreCountedOut)
{
    TaskRig rig;
    rig.write("a.md", "- [ ] Eins\n- [ ] Zwei\n");
    rig.reindex();
    rig.write("a.md", "- [ ] Eins\n- [ ] Zwei geändert\n");
    rig.state->taskNoteConversion().convertAllTasksToNotes(
        rig.note("a.md"), [](int, const QString &) { return true; });
    EXPECT_EQ(rig.read("a.md"), "- [[Eins]]\n- [ ] Zwei geändert\n");
    EXPECT_EQ(rig.state->status().text(), "1 tasks converted to notes.");
    rig.settle();
}

} // namespace
