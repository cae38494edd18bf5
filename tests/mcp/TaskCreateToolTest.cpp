/*
 * Calls the task_create tool directly on a temporary vault and compares its answer with the bytes
 * it leaves on disk. The fixture saves a configuration with the switch on and hands the same
 * settings to the tool; callTool then yields either a JSON value or an error text, which one
 * helper folds into a single string for the tables. Two tables cover the arguments and the places
 * the inbox may lead to through links. The single tests cover placement, the switch, other
 * programs writing the same note, undecodable notes and the schema.
 */
#include "mcp/tools/TaskCreateTool.h"
#include "VaultFixture.h"
#include "core/tasks/NoteRewrite.h"
#include "support/OutsideWriter.h"

#include <QDirIterator>
#include <QMap>

#include <gtest/gtest.h>

#include <ostream>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// Holds UTF-8 bytes, so comparisons convert it with QString::fromUtf8.
const char *kSwitchedOff = "Aufgaben anlegen ist in Mirvo ausgeschaltet (Einstellungen → Labor).";

// One vault "A" with the task folder "Aufgaben", and the configuration file with the switch on.
class CreateFixture : public VaultFixture
{
public:
    // Saved to disk as well as kept in memory, because the tool asks the file for the switch at
    // every call. The task folder is only named here, not created, which leaves tests free to put
    // a link in its place.
    CreateFixture()
    {
        m_config = config({ { QStringLiteral("A"), folder(QStringLiteral("A")) } });
        m_config.taskFolder = QStringLiteral("Aufgaben");
        m_config.mcpTaskCreate = true;
        EXPECT_TRUE(m_config.save().ok());
    }
    // The hook is global and may hold references to locals of a test, so it must not outlive the
    // fixture.
    ~CreateFixture() { NoteRewrite::setBeforeReplaceHookForTesting({}); }

    TaskCreateTool tool() const { return TaskCreateTool(m_config); }
    // Changes made through this reference stay in memory until save() is called.
    Config &configuration() { return m_config; }
    QString inbox() const { return path(QStringLiteral("A/Aufgaben/Assistant Inbox.md")); }

private:
    Config m_config;
};

// The created line, or the error text.
QString created(const Outcome &outcome)
{
    // The prefix keeps an error apart from a created line, so one expected string per row covers
    // both outcomes.
    if (const QString *error = std::get_if<QString>(&outcome))
        return QStringLiteral("error: ") + *error;
    return *std::get<JSONValue>(outcome).member(u"created")->asString();
}

} // namespace

struct CreateRow
{
    const char *name;
    friend void PrintTo(const CreateRow &row, std::ostream *os) { *os << row.name; }
    // A std::string, not a literal pointer, because the row with the long title is put together at
    // run time.
    std::string arguments;
    QString outcome; // the created line, or "error: " and the message
};

class TaskCreate : public testing::TestWithParam<CreateRow>
{
};

TEST_P(TaskCreate, WritesOneCheckedLineOrNothing)
{
    CreateFixture f;
    TaskCreateTool tool = f.tool();
    const QString outcome = created(callTool(tool, GetParam().arguments.c_str()));
    EXPECT_EQ(outcome, GetParam().outcome);
    // Success compares the whole file, so heading, blank line and final line break are pinned too;
    // an error must not even create the note.
    if (outcome.startsWith(u"error: "))
        EXPECT_FALSE(QFile::exists(f.inbox()));
    else
        EXPECT_EQ(readFile(f.inbox()), "# Assistant Inbox\n\n" + outcome.toUtf8() + "\n");
}

// In the row with comment markers, taking the inner "<!--" and "-->" out of "<!<!---->--Drei-->"
// leaves "<!--Drei-->", a new pair, so one pass is not enough to reach "Drei". The row
// "everything" also shows that the title is trimmed and that vault "a" finds "A". Limits are
// exact: 500 characters are cut to 300, an end equal to the start is refused, and so are 24:00, a
// one-digit hour and a date followed by a line break.
INSTANTIATE_TEST_SUITE_P(Rows, TaskCreate,
    testing::Values(CreateRow { "titleOnly", R"({"title":"Anrufen"})", "- [ ] Anrufen" },
        CreateRow { "everything",
            R"({"title":" Anrufen\t","date":"2026-07-13","start":"15:30","end":"16:00","priority":"high","vault":"a"})",
            "- [ ] Anrufen >2026-07-13 15:30-16:00 !hoch" },
        CreateRow { "startWithoutEnd", R"({"title":"X","date":"2026-07-13","start":"09:05"})",
            "- [ ] X >2026-07-13 09:05" },
        CreateRow { "lowest", R"({"title":"X","priority":"lowest"})", "- [ ] X !niedrigste" },
        CreateRow { "valuesOfOtherTypesIgnored", R"({"title":"X","date":20260713,"priority":3,"vault":1})",
            "- [ ] X" },
        CreateRow { "lineBreaksAndCommentMarkers",
            R"({"title":"Eins\r\nZwei\u2028<!<!---->--Drei-->\nVier\rFünf\u0085"})",
            "- [ ] Eins Zwei Drei Vier Fünf" },
        CreateRow { "longTitleCut", R"({"title":")" + std::string(500, 'x') + R"("})",
            QStringLiteral("- [ ] ") + QString(300, u'x') },
        CreateRow { "noTitle", R"({"date":"2026-07-13"})", "error: Titel fehlt." },
        CreateRow { "blankTitle", R"({"title":"  \t "})", "error: Titel fehlt." },
        CreateRow { "onlyMarkers", R"({"title":"<!-- -->"})", "error: Titel fehlt." },
        CreateRow { "titleOfAnotherType", R"({"title":5})", "error: Titel fehlt." },
        CreateRow { "noSuchDay", R"({"title":"X","date":"2026-02-30"})",
            "error: Datum „2026-02-30“ ist nicht JJJJ-MM-TT." },
        CreateRow { "germanDate", R"({"title":"X","date":"13.07.2026"})",
            "error: Datum „13.07.2026“ ist nicht JJJJ-MM-TT." },
        CreateRow { "dateWithLineBreak", R"({"title":"X","date":"2026-07-13\n"})",
            "error: Datum „2026-07-13\n“ ist nicht JJJJ-MM-TT." },
        CreateRow { "oneDigitHour", R"({"title":"X","date":"2026-07-13","start":"9:30"})",
            "error: Uhrzeit „9:30“ ist nicht HH:mm." },
        CreateRow { "midnightAtTheEnd", R"({"title":"X","date":"2026-07-13","start":"23:00","end":"24:00"})",
            "error: Uhrzeit „24:00“ ist nicht HH:mm." },
        CreateRow { "startWithoutDate", R"({"title":"X","start":"10:00"})", "error: Beginn nur mit Datum." },
        CreateRow { "endWithoutStart", R"({"title":"X","date":"2026-07-13","end":"10:00"})",
            "error: Ende nur mit Beginn." },
        CreateRow { "endAtStart", R"({"title":"X","date":"2026-07-13","start":"10:00","end":"10:00"})",
            "error: Ende muss nach dem Beginn liegen." },
        CreateRow {
            "capitalPriority", R"({"title":"X","priority":"High"})", "error: Unbekannte Priorität „High“." },
        CreateRow {
            "unknownVault", R"({"title":"X","vault":"B"})", "error: Vault „B“ gibt es nicht. Vorhanden: A" }),
    [](const auto &row) { return std::string(row.param.name); });

namespace {

// Every file below the folder with its content, to see that nothing was written there.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    // Keyed by path, so two snapshots compare equal whatever order the iterator delivers the files
    // in.
    QMap<QString, QByteArray> out;
    // Hidden files count too, so a leftover dot file would also be noticed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        out.insert(file, readFile(file));
    }
    return out;
}

} // namespace

// The preparation is a plain function pointer, so the lambdas in the rows cannot capture anything
// and get all they need from the fixture.
struct InboxRow
{
    const char *name;
    friend void PrintTo(const InboxRow &row, std::ostream *os) { *os << row.name; }
    // Sets up the vault "A" and the folder "Draussen" beside it.
    void (*prepare)(const CreateFixture &f);
    const char *written; // the file below HOME that gets the line; nullptr when the call is refused
};

class TaskCreateInbox : public testing::TestWithParam<InboxRow>
{
};

TEST_P(TaskCreateInbox, WritesOnlyIntoTheVault)
{
    CreateFixture f;
    f.write(QStringLiteral("Draussen/Inbox.md"), "# Fremd\n");
    GetParam().prepare(f);
    // Taken after the links are in place and before the call, so any difference at the end comes
    // from the tool.
    const auto outside = filesBelow(f.path(QStringLiteral("Draussen")));
    TaskCreateTool tool = f.tool();
    const QString outcome = created(callTool(tool, R"({"title":"Neu"})"));
    if (!GetParam().written) {
        // The message names the path inside the vault, not the place the link leads to.
        EXPECT_EQ(
            outcome, QStringLiteral("error: Pfad liegt außerhalb des Vaults: Aufgaben/Assistant Inbox.md"));
    } else {
        EXPECT_EQ(outcome, QStringLiteral("- [ ] Neu"));
        // Looks for the line rather than the whole file, since the target may be a note with its
        // own heading.
        EXPECT_TRUE(readFile(f.path(QString::fromUtf8(GetParam().written))).contains("- [ ] Neu\n"));
    }
    // Checked for accepted calls as well as refused ones.
    EXPECT_EQ(filesBelow(f.path(QStringLiteral("Draussen"))), outside);
}

INSTANTIATE_TEST_SUITE_P(Rows, TaskCreateInbox,
    testing::Values(InboxRow { "linkToANoteOutside",
                        [](const CreateFixture &f) {
                            f.folder(QStringLiteral("A/Aufgaben"));
                            f.link(f.path(QStringLiteral("Draussen/Inbox.md")),
                                QStringLiteral("A/Aufgaben/Assistant Inbox.md"));
                        },
                        nullptr },
        InboxRow { "linkToNothingOutside",
            [](const CreateFixture &f) {
                f.folder(QStringLiteral("A/Aufgaben"));
                // The target does not exist. Writing through the link would create Neu.md outside,
                // which the second snapshot would show as an extra file.
                f.link(f.path(QStringLiteral("Draussen/Neu.md")),
                    QStringLiteral("A/Aufgaben/Assistant Inbox.md"));
            },
            nullptr },
        InboxRow { "taskFolderLinkedOutside",
            [](const CreateFixture &f) {
                // Here the folder is the link and the inbox itself does not exist yet, so looking
                // at the note's own path alone would reveal no link.
                f.link(f.path(QStringLiteral("Draussen")), QStringLiteral("A/Aufgaben"));
            },
            nullptr },
        InboxRow { "linkToANoteInside",
            [](const CreateFixture &f) {
                f.write(QStringLiteral("A/Eingang.md"), "# Eingang\n");
                f.folder(QStringLiteral("A/Aufgaben"));
                // A link that stays in the vault is followed: the line has to arrive in
                // Eingang.md.
                f.link(
                    f.path(QStringLiteral("A/Eingang.md")), QStringLiteral("A/Aufgaben/Assistant Inbox.md"));
            },
            "A/Eingang.md" },
        InboxRow { "taskFolderLinkedInside",
            [](const CreateFixture &f) {
                f.folder(QStringLiteral("A/Projekte/Aufgaben"));
                f.link(f.path(QStringLiteral("A/Projekte/Aufgaben")), QStringLiteral("A/Aufgaben"));
            },
            "A/Projekte/Aufgaben/Assistant Inbox.md" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(TaskCreateTool, AddsEveryCallAsItsOwnLineUnderTheTasksHeading)
{
    CreateFixture f;
    TaskCreateTool tool = f.tool();
    EXPECT_EQ(callTool(tool, R"({"title":"Eins"})"),
        Outcome(json(R"({"created":"- [ ] Eins","note":"Aufgaben/Assistant Inbox.md","vault":"A"})")));
    // The same title again is a second task, not a duplicate to drop.
    EXPECT_EQ(created(callTool(tool, R"({"title":"Eins"})")), QStringLiteral("- [ ] Eins"));
    EXPECT_EQ(readFile(f.inbox()), "# Assistant Inbox\n\n- [ ] Eins\n- [ ] Eins\n");

    // The empty "- [ ]" under the heading is a placeholder that the new task takes over; the blank
    // line and the next section stay as they are.
    writeFile(f.inbox(), "# Inbox\n## Tasks\n- [ ]\n\n## Notizen\nText\n");
    EXPECT_EQ(created(callTool(tool, R"({"title":"Zwei"})")), QStringLiteral("- [ ] Zwei"));
    EXPECT_EQ(readFile(f.inbox()), "# Inbox\n## Tasks\n- [ ] Zwei\n\n## Notizen\nText\n");
}

TEST(TaskCreateTool, WithoutATaskFolderTheNoteLiesAtTheVaultRoot)
{
    CreateFixture f;
    // Not saved, so the file still names "Aufgaben". The note at the root shows that the folder
    // comes from the configuration given to the constructor, unlike the switch.
    f.configuration().taskFolder = QString();
    TaskCreateTool tool(f.configuration());
    EXPECT_EQ(callTool(tool, R"({"title":"Eins"})"),
        Outcome(json(R"({"created":"- [ ] Eins","note":"Assistant Inbox.md","vault":"A"})")));
}

TEST(TaskCreateTool, AsksTheConfigurationFileAtEveryCall)
{
    CreateFixture f;
    // One tool object serves all the steps below, so each change of answer comes from the file.
    TaskCreateTool tool = f.tool();
    Config off = f.configuration();
    off.mcpTaskCreate = false;
    EXPECT_TRUE(off.save().ok());
    EXPECT_EQ(callTool(tool, R"({"title":"X"})"), Outcome(QString::fromUtf8(kSwitchedOff)));

    Config elsewhere = f.configuration();
    // The switch is still on in this file, but its vault path names a folder that was not created;
    // that counts as switched off.
    elsewhere.vaultPath = f.path(QStringLiteral("fehlt"));
    EXPECT_TRUE(elsewhere.save().ok());
    EXPECT_EQ(callTool(tool, R"({"title":"X"})"), Outcome(QString::fromUtf8(kSwitchedOff)));

    // No configuration file means switched off, although the tool was built with the switch on.
    QFile::remove(Config::path());
    EXPECT_EQ(callTool(tool, R"({"title":"X"})"), Outcome(QString::fromUtf8(kSwitchedOff)));
    EXPECT_FALSE(QFile::exists(f.inbox()));

    // Saving the first configuration again is enough; the tool need not be rebuilt.
    EXPECT_TRUE(f.configuration().save().ok());
    EXPECT_EQ(created(callTool(tool, R"({"title":"X"})")), QStringLiteral("- [ ] X"));
}

TEST(TaskCreateTool, KeepsWhatAnotherProgramSavedMeanwhile)
{
    CreateFixture f;
    TaskCreateTool tool = f.tool();
    writeFile(f.inbox(), "# Assistant Inbox\n\n- [ ] Alt\n");
    bool once = false;
    // Runs just before the note is replaced and plays the other program, which saves a line after
    // the tool has read the note. The exchange limits this to the first attempt; otherwise each
    // retry would find the note changed again.
    NoteRewrite::setBeforeReplaceHookForTesting([&] {
        if (!std::exchange(once, true))
            writeFile(f.inbox(), "# Assistant Inbox\n\n- [ ] Alt\n- [ ] Vom Handy\n");
    });
    EXPECT_EQ(created(callTool(tool, R"({"title":"Neu"})")), QStringLiteral("- [ ] Neu"));
    // The line from outside survives and the new one follows it, so the tool has to start again
    // from the changed text.
    EXPECT_EQ(readFile(f.inbox()), "# Assistant Inbox\n\n- [ ] Alt\n- [ ] Vom Handy\n- [ ] Neu\n");
}

// The assistant adds tasks while another program writes the same inbox: not one of that
// program's lines may go missing, and with a program that appends, not one created task either.
class TaskCreateBesideAnotherWriter : public testing::TestWithParam<OutsideWriter::Style>
{
};

TEST_P(TaskCreateBesideAnotherWriter, LosesNoLine)
{
    CreateFixture f;
    TaskCreateTool tool = f.tool();
    writeFile(f.inbox(), "# Assistant Inbox\n\n");
    OutsideWriter writer(f.inbox(), 100, GetParam());
    QStringList created;
    int calls = 0;
    // At least 100 calls, and more while the writer is still busy, so that the two overlap for the
    // writer's whole run.
    for (; calls < 100 || writer.writing(); ++calls) {
        const int i = calls;
        // Numbered titles make each line unique, which the count at the end relies on.
        const QString title = QStringLiteral("Aufgabe %1").arg(i);
        const Outcome outcome
            = callTool(tool, QStringLiteral(R"({"title":"%1"})").arg(title).toUtf8().constData());
        // A call may give up while the inbox keeps changing; it then says so and wrote nothing.
        if (std::holds_alternative<JSONValue>(outcome))
            created.append(QStringLiteral("- [ ] ") + title);
    }
    // The writer has to be done before the note is read, or lines still on their way would look
    // lost.
    ASSERT_TRUE(writer.finish());
    const QString text = QString::fromUtf8(readFile(f.inbox()));
    EXPECT_EQ(writer.lost(text), QStringList());
    // Giving up is for a note that keeps changing through every attempt, not the rule.
    EXPECT_GE(created.size(), calls / 2) << created.size() << " of " << calls;
    // A program that replaces the file may put back a text it read before a task was added, so
    // created lines are counted only for the appending one. Exactly one also rules out a retry
    // that adds its line twice.
    if (GetParam() == OutsideWriter::Style::append) {
        const QStringList lines = text.split(u'\n');
        for (const QString &line : created)
            EXPECT_EQ(lines.count(line), 1) << line.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, TaskCreateBesideAnotherWriter,
    testing::Values(OutsideWriter::Style::append, OutsideWriter::Style::replace),
    [](const auto &row) { return row.param == OutsideWriter::Style::append ? "appending" : "replacing"; });

TEST(TaskCreateTool, AnUnreadableInboxIsNotReplaced)
{
    CreateFixture f;
    TaskCreateTool tool = f.tool();
    // The byte 0xff cannot occur in UTF-8, so the note does not decode. Writing it back from
    // decoded text would change that byte, hence the comparison of raw bytes below.
    writeFile(f.inbox(), "# Assistant Inbox\n\xff\n");
    EXPECT_TRUE(std::holds_alternative<QString>(callTool(tool, R"({"title":"Neu"})")));
    EXPECT_EQ(readFile(f.inbox()), "# Assistant Inbox\n\xff\n");
}

TEST(TaskCreateTool, SchemaOffersTheFivePriorities)
{
    // Name and schema have to be available without any vault configured.
    TaskCreateTool tool(Config {});
    EXPECT_EQ(tool.name(), QStringLiteral("task_create"));
    EXPECT_EQ(*tool.inputSchema().member(u"required"), json(R"(["title"])"));
    // The values stand in alphabetical order, not by urgency, and there is no entry for "none":
    // leaving the argument out means that.
    EXPECT_EQ(*tool.inputSchema().member(u"properties")->member(u"priority"),
        json(R"({"description":"Priorität (optional).","enum":["high","highest","low","lowest","medium"],)"
             R"("type":"string"})"));
}
