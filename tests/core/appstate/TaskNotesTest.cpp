// Task notes as files: the name a title gives, the frontmatter and body byte for byte, the
// template in the vault and the folder's view file.
#include "TaskRig.h"

#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskNotes.h"
#include "core/calendar/CalendarService.h"
#include "core/tasks/TaskFrontmatter.h"

#include <QFileInfo>

using namespace mirvo;
using mirvo::test::TaskRig;

namespace {

// The display dates of the fields come out as 13.07.2026 whatever the machine's locale.
struct GermanDisplayDates
{
    GermanDisplayDates() { CalendarService::setDisplayLocale(QStringLiteral("de_DE")); }
    ~GermanDisplayDates() { CalendarService::setDisplayLocale(QString()); }
};

// A task note for an open task of that title and nothing else, captured from "Inbox".
std::optional<QString> createNamed(TaskRig &rig, const QString &title)
{
    TaskLine task;
    task.title = title;
    return rig.state->taskNotes().createTaskNote(task, rig.note("Inbox.md"));
}

const char kBuiltInBody[] = "# %1\n\n**From:** [[Inbox]] · created 13.07.2026\n\n## Goal\n\n## Topics\n-\n\n"
                            "## Next steps\n- [ ]\n\n## History\n- 13.07.2026: created\n";

const char kAllFields[] = "---\nstatus: {{priority}}\nfaellig: 1999-01-01\n---\n\n"
                          "{{title}} | {{date}} | {{time}} | {{priority}} | {{source}} | {{created}}\n";

struct NoteCase
{
    const char *name;
    const char *title;
    TaskStatus status;
    std::optional<QString> date;
    std::optional<QString> start;
    std::optional<QString> end;
    TaskPriority priority;
    std::optional<QString> eventID;
    const char *templateFile; // Templates/Task.md before; nullptr: none there
    const char *file; // below Aufgaben/
    const char *text; // "%1" stands for the built-in body with the name as its title
};

class TaskNoteCases : public testing::TestWithParam<NoteCase>
{
};

TEST_P(TaskNoteCases, WritesTheNoteByteForByte)
{
    const NoteCase &c = GetParam();
    GermanDisplayDates dates;
    TaskRig rig;
    if (c.templateFile)
        rig.write("Templates/Task.md", c.templateFile);
    TaskLine task;
    task.title = QString::fromUtf8(c.title);
    task.status = c.status;
    task.date = c.date;
    task.start = c.start;
    task.end = c.end;
    task.priority = c.priority;
    task.eventID = c.eventID;
    const auto name = rig.state->taskNotes().createTaskNote(task, rig.note("Inbox.md"));
    const QString file = QString::fromUtf8(c.file);
    ASSERT_EQ(name, QFileInfo(file).completeBaseName());
    const QString expected = QString::fromUtf8(c.text).arg(QString::fromUtf8(kBuiltInBody).arg(*name));
    EXPECT_EQ(rig.read("Aufgaben/" + file).toStdString(), expected.toStdString());
    EXPECT_EQ(rig.state->status().text(), QString());
    // A template that was missing is the built-in one from now on, for the user to change.
    if (!c.templateFile) {
        EXPECT_EQ(rig.read("Templates/Task.md"), TaskNotes::taskNoteTemplate());
    }
    rig.settle();
}

INSTANTIATE_TEST_SUITE_P(Notes, TaskNoteCases,
    testing::Values(
        NoteCase { "OpenWithoutValues", "Call Bob", TaskStatus::open, {}, {}, {}, TaskPriority::none, {},
            nullptr, "Call Bob.md", "---\ntyp: aufgabe\nstatus: offen\nangelegt: 2026-07-13\n---\n\n%1" },
        NoteCase { "DoneWithEveryKey", "Plan: Q3/Q4 [[Budget]]", TaskStatus::done, QString("2026-07-13"),
            QString("9:00"), QString("10:30"), TaskPriority::highest, QString("E1"), nullptr,
            "Plan- Q3-Q4 Budget.md",
            "---\ntyp: aufgabe\nstatus: erledigt\nfaellig: 2026-07-13\nvon: 9:00\nbis: 10:30\nprio: "
            "hoechste\ntermin: E1\nangelegt: 2026-07-13\nerledigt: 2026-07-13\n---\n\n%1" },
        NoteCase { "TemplateFieldsAndItsBlockDropped", "Review", TaskStatus::onHold, QString("2026-07-20"),
            QString("14:00"), QString("15:00"), TaskPriority::lowest, {}, kAllFields, "Review.md",
            "---\ntyp: aufgabe\nstatus: wartet\nfaellig: 2026-07-20\nvon: 14:00\nbis: 15:00\nprio: "
            "niedrigste\nangelegt: 2026-07-13\n---\n\n"
            "Review | 20.07.2026 | 14:00–15:00 | Very low | Inbox | 13.07.2026\n" },
        NoteCase { "StartOnlyAndNoPriority", "Review", TaskStatus::open, QString("2026-07-20"),
            QString("9:00"), {}, TaskPriority::none, {}, kAllFields, "Review.md",
            "---\ntyp: aufgabe\nstatus: offen\nfaellig: 2026-07-20\nvon: 9:00\nangelegt: "
            "2026-07-13\n---\n\nReview | 20.07.2026 | 9:00 | – | Inbox | 13.07.2026\n" },
        NoteCase { "DateThatDoesNotParseIsKept", "Review", TaskStatus::inProgress, QString("2026-13-45"), {},
            QString("10:00"), TaskPriority::high, {}, kAllFields, "Review.md",
            "---\ntyp: aufgabe\nstatus: in-arbeit\nfaellig: 2026-13-45\nbis: 10:00\nprio: "
            "hoch\nangelegt: 2026-07-13\n---\n\nReview | – | – | High | Inbox | 13.07.2026\n" },
        // A block that the template keeps after its own one brings the creation and completion days.
        NoteCase { "CreationDayFromTheTemplateBody", "Review", TaskStatus::done, {}, {}, {},
            TaskPriority::none, {},
            "---\nx: y\n---\n---\nangelegt: 2026-01-02\nerledigt: 2026-03-04\n---\n\nBody\n", "Review.md",
            "---\ntyp: aufgabe\nstatus: erledigt\nangelegt: 2026-01-02\nerledigt: "
            "2026-03-04\n---\n\nBody\n" },
        // Not UTF-8: the built-in text stands in, the file itself stays (checked below).
        NoteCase { "TemplateNotUtf8", "Review", TaskStatus::open, {}, {}, {}, TaskPriority::none, {},
            "# \xff\xfe {{title}}\n", "Review.md",
            "---\ntyp: aufgabe\nstatus: offen\nangelegt: 2026-07-13\n---\n\n%1" },
        // Characters that would cut the note's own link short, or lose the file, become "-".
        NoteCase { "LinkBreakingCharacters", " .Budget #1 | v2 ^a [draft]\tend\n", TaskStatus::open, {}, {},
            {}, TaskPriority::none, {}, "{{title}}\n", "-Budget -1 - v2 -a -draft--end.md",
            "---\ntyp: aufgabe\nstatus: offen\nangelegt: 2026-07-13\n---\n\n-Budget -1 - v2 -a "
            "-draft--end\n" }),
    [](const testing::TestParamInfo<NoteCase> &p) { return std::string(p.param.name); });

TEST(TaskNotesTest, ATemplateThatIsNotUtf8IsLeftAsItIs)
{
    TaskRig rig;
    const QByteArray bytes = "# \xff\xfe {{title}}\n";
    rig.write("Templates/Task.md", bytes);
    ASSERT_TRUE(createNamed(rig, "Review"));
    EXPECT_EQ(mirvo::test::readFile(rig.note("Templates/Task.md")), bytes);
    rig.settle();
}

TEST(TaskNotesTest, ATitleThatLeavesNoNameWritesNothingAndSaysNothing)
{
    TaskRig rig;
    rig.state->status().setText("before");
    for (const char *title : { "", "  [[]] ", "\n\t", "[[  ]]" }) {
        EXPECT_EQ(createNamed(rig, QString::fromUtf8(title)), std::nullopt) << title;
    }
    EXPECT_EQ(rig.state->status().text(), "before");
    EXPECT_FALSE(QFileInfo::exists(rig.note("Aufgaben")));
    rig.settle();
}

TEST(TaskNotesTest, ATakenNameGetsTheNextFreeNumberAndTheTitleFieldSaysSo)
{
    TaskRig rig;
    rig.write("Templates/Task.md", "# {{title}}\n");
    EXPECT_EQ(createNamed(rig, "Review"), "Review");
    EXPECT_EQ(createNamed(rig, "Review"), "Review 2");
    EXPECT_EQ(createNamed(rig, "Review"), "Review 3");
    EXPECT_TRUE(rig.read("Aufgaben/Review 3.md").endsWith("\n---\n\n# Review 3\n"));
    rig.settle();
}

TEST(TaskNotesTest, ANoteThatCannotBeWrittenSaysSo)
{
    TaskRig rig;
    // A file where the folder should be: nothing can be made inside it.
    rig.write("Aufgaben", "not a folder");
    EXPECT_EQ(createNamed(rig, "Review"), std::nullopt);
    EXPECT_TRUE(rig.state->status().text().startsWith("Create task note failed: "))
        << rig.state->status().text().toStdString();
    rig.settle();
}

// The view file other Markdown programs open, line by line: (indent, text).
TEST(TaskNotesTest, TheBaseFileIsTheTwentyEightLinesOfTheView)
{
    const std::pair<int, const char *> lines[] = { { 0, "filters:" }, { 2, "and:" },
        { 4, "- typ == \"aufgabe\"" }, { 0, "views:" }, { 2, "- type: table" }, { 4, "name: Alle Aufgaben" },
        { 4, "order:" }, { 6, "- file.name" }, { 6, "- status" }, { 6, "- faellig" }, { 6, "- prio" },
        { 6, "- projekt" }, { 2, "- type: table" }, { 4, "name: Offen" }, { 4, "filters:" }, { 6, "and:" },
        { 8, "- status != \"erledigt\"" }, { 8, "- status != \"abgebrochen\"" }, { 4, "order:" },
        { 6, "- file.name" }, { 6, "- faellig" }, { 6, "- prio" }, { 2, "- type: cards" },
        { 4, "name: Karten" }, { 4, "order:" }, { 6, "- file.name" }, { 6, "- status" }, { 6, "- faellig" } };
    std::string expected;
    for (const auto &[indent, text] : lines)
        expected += std::string(size_t(indent), ' ') + text + "\n";
    EXPECT_EQ(std::size(lines), 28u);
    EXPECT_EQ(std::string(TaskFrontmatter::baseFile), expected);
    EXPECT_EQ(std::size(TaskFrontmatter::baseFile) - 1, 447u);
}

TEST(TaskNotesTest, TheBaseFileIsWrittenOnlyWhereItIsMissing)
{
    TaskRig rig([](Config &config) { config.taskNotesFolder = QString("Projekte"); });
    ASSERT_TRUE(createNamed(rig, "Review"));
    EXPECT_EQ(rig.read("Projekte/Aufgaben.base").toStdString(), TaskFrontmatter::baseFile);
    EXPECT_FALSE(QFileInfo::exists(rig.note("Aufgaben/Aufgaben.base")));

    // The user's changes stay.
    rig.write("Projekte/Aufgaben.base", "views: []\n");
    ASSERT_TRUE(createNamed(rig, "Review"));
    EXPECT_EQ(rig.read("Projekte/Aufgaben.base"), "views: []\n");

    // Deleted, it comes back with the next task note.
    ASSERT_TRUE(QFile::remove(rig.note("Projekte/Aufgaben.base")));
    ASSERT_TRUE(createNamed(rig, "Review"));
    EXPECT_EQ(rig.read("Projekte/Aufgaben.base").toStdString(), TaskFrontmatter::baseFile);
    rig.settle();
}

} // namespace
