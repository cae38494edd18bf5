#include "FakeEditor.h"
#include "TaskRig.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/appstate/WatcherPause.h"
#include "core/tasks/NoteRewrite.h"
#include "support/BrokenCalendarItems.h"

#include <QDir>
#include <QFile>

#include <map>
#include <vector>

using namespace mirvo;
using mirvo::test::FakeEditor;
using mirvo::test::TaskRig;

namespace {

using Texts = std::map<std::string, std::string>; // note (relative) → text

struct LineEdit
{
    const char *note;
    int line; // as indexed
    const char *newLine;
    const char *outcome; // empty: written; otherwise the reason given
};

struct RoadCase
{
    const char *name;
    Texts indexed; // the notes as the index read them
    Texts changedAfter; // what another program wrote since
    std::vector<LineEdit> edits;
    Texts expected;
    int rewrites;
};

void PrintTo(const RoadCase &row, std::ostream *os)
{
    *os << row.name;
}

// Counts the rewrites that reach the replace of a note.
struct RewriteCounter
{
    int count = 0;
    RewriteCounter()
    {
        NoteRewrite::setBeforeReplaceHookForTesting([this] { ++count; });
    }
    ~RewriteCounter() { NoteRewrite::setBeforeReplaceHookForTesting({}); }
};

class TaskLineRoad : public testing::TestWithParam<RoadCase>
{
};

// A batch of line edits: each note rewritten once with all its lines, a moved line found by its
// text, a vanished one reported, and the open note's editor showing exactly what was written.
TEST_P(TaskLineRoad, RewritesEachNoteOnceAndReportsEveryEdit)
{
    const RoadCase &c = GetParam();
    TaskRig rig;
    for (const auto &[note, text] : c.indexed)
        rig.write(QString::fromStdString(note), QByteArray::fromStdString(text));
    rig.reindex();
    QList<TaskLineEdits::LineEdit> edits;
    for (const LineEdit &e : c.edits)
        edits.append({ rig.task(e.note, e.line), QString::fromUtf8(e.newLine) });
    for (const auto &[note, text] : c.changedAfter)
        rig.write(QString::fromStdString(note), QByteArray::fromStdString(text));

    // The first note is open, its editor showing the file as it is now.
    const QString open = rig.note(QString::fromStdString(c.indexed.begin()->first));
    FakeEditor editor;
    editor.text = QString::fromUtf8(mirvo::test::readFile(open));
    rig.state->activeEditor().set(&editor);
    rig.state->note().open(open);

    QList<TaskLineEdits::LineResult> results;
    {
        RewriteCounter counter;
        results = rig.state->taskEdits().writeUpdatedLines(edits);
        EXPECT_EQ(counter.count, c.rewrites);
    }

    ASSERT_EQ(results.size(), qsizetype(c.edits.size()));
    for (size_t i = 0; i < c.edits.size(); ++i) {
        EXPECT_EQ(results.at(i).ok(), !*c.edits[i].outcome) << i;
        EXPECT_EQ(results.at(i).message.toStdString(), c.edits[i].outcome) << i;
    }
    for (const auto &[note, text] : c.expected) {
        EXPECT_EQ(rig.read(QString::fromStdString(note)).toStdString(), text) << note;
        // Every rewritten note is known as the program's own write.
        if (text != (c.changedAfter.count(note) ? c.changedAfter.at(note) : c.indexed.at(note))) {
            EXPECT_TRUE(rig.state->watcherPause().isOwnEcho(rig.note(QString::fromStdString(note)))) << note;
        }
    }
    const QString onDisk = QString::fromUtf8(mirvo::test::readFile(open));
    EXPECT_EQ(editor.text, onDisk);
    EXPECT_EQ(rig.state->note().fileContent(), onDisk);
    EXPECT_FALSE(rig.state->note().isDirty());
    rig.state->activeEditor().set(nullptr);
    rig.settle();
}

const char *const kChanged = "Line 2 in a.md was changed in the meantime — skipped. Please try again.";

INSTANTIATE_TEST_SUITE_P(Batches, TaskLineRoad,
    testing::Values(RoadCase { "SeveralLinesOfOneNote",
                        { { "a.md", "# A\n- [ ] One\n- [ ] Two\ntext\n- [ ] Three\n" } }, {},
                        { { "a.md", 1, "- [x] One", "" }, { "a.md", 2, "- [ ] Two !hoch", "" },
                            { "a.md", 4, "- [-] Three", "" } },
                        { { "a.md", "# A\n- [x] One\n- [ ] Two !hoch\ntext\n- [-] Three\n" } }, 1 },
        RoadCase { "LinesMovedByInsertedLinesAreFoundByTheirText", { { "a.md", "- [ ] One\n- [ ] Two\n" } },
            { { "a.md", "new\n- [ ] Two\nnew\n- [ ] One\n- [ ] Two\n" } },
            { { "a.md", 0, "- [x] One", "" }, { "a.md", 1, "- [x] Two", "" } },
            // The second line is still where it was; the first is taken from further down.
            { { "a.md", "new\n- [x] Two\nnew\n- [x] One\n- [ ] Two\n" } }, 1 },
        RoadCase { "AVanishedLineIsReportedAndTheOthersWritten", { { "a.md", "- [ ] One\n- [ ] Two\n" } },
            { { "a.md", "- [ ] One\n" } },
            { { "a.md", 0, "- [x] One", "" }, { "a.md", 1, "- [x] Two", kChanged } },
            { { "a.md", "- [x] One\n" } }, 1 },
        RoadCase { "NoLineLeftWritesNothing", { { "a.md", "- [ ] One\n- [ ] Two\n" } },
            { { "a.md", "something else\n" } }, { { "a.md", 1, "- [x] Two", kChanged } },
            { { "a.md", "something else\n" } }, 0 },
        RoadCase { "TwoNotesOnceEach",
            { { "a.md", "- [ ] A1\n- [ ] A2\n" }, { "b.md", "- [ ] B1\r\n- [ ] B2\r\n" } }, {},
            { { "b.md", 1, "- [x] B2", "" }, { "a.md", 0, "- [x] A1", "" }, { "b.md", 0, "- [x] B1", "" },
                { "a.md", 1, "- [x] A2", "" } },
            { { "a.md", "- [x] A1\n- [x] A2\n" }, { "b.md", "- [x] B1\r\n- [x] B2\r\n" } }, 2 }),
    [](const testing::TestParamInfo<RoadCase> &row) { return std::string(row.param.name); });

// A note that cannot be written fails its own edits with the reason; the batch goes on with the
// other notes.
TEST(TaskLineRoadFailure, ANoteThatCannotBeWrittenIsReportedAndTheOthersAreWritten)
{
    TaskRig rig;
    rig.write("Sub/a.md", "- [ ] A\n");
    rig.write("b.md", "- [ ] B\n");
    rig.reindex();
    const QList<TaskLineEdits::LineEdit> edits { { rig.task("Sub/a.md", 0), "- [x] A" },
        { rig.task("b.md", 0), "- [x] B" } };
    // The note's folder goes away between the read and the write (an unmounted share, a sync
    // client moving it): nothing can be written beside the note.
    const QString folder = rig.note("Sub");
    NoteRewrite::setBeforeReplaceHookForTesting([&] {
        if (QFileInfo::exists(folder))
            QDir(folder).removeRecursively();
    });
    const QList<TaskLineEdits::LineResult> results = rig.state->taskEdits().writeUpdatedLines(edits);
    NoteRewrite::setBeforeReplaceHookForTesting({});
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].outcome, TaskLineWriter::Outcome::writeFailed);
    EXPECT_EQ(results[0].message, "The file “a.md” couldn’t be saved: No such file or directory");
    EXPECT_TRUE(results[1].ok());
    EXPECT_EQ(rig.read("b.md"), "- [x] B\n");
    rig.settle();
}

TEST(TaskLineRoadFailure, ANoteInAReadOnlyFolderIsReported)
{
    if (!mirvo::test::permissionsBind())
        GTEST_SKIP() << "mode bits do not keep root out";
    TaskRig rig;
    const QString note = rig.write("Locked/a.md", "- [ ] A\n");
    rig.reindex();
    const QString folder = rig.note("Locked");
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    const QList<TaskLineEdits::LineResult> results
        = rig.state->taskEdits().writeUpdatedLines({ { rig.task("Locked/a.md", 0), "- [x] A" } });
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].outcome, TaskLineWriter::Outcome::writeFailed);
    EXPECT_TRUE(results[0].message.startsWith("The file “a.md” couldn’t be saved: "))
        << results[0].message.toStdString();
    EXPECT_EQ(rig.read("Locked/a.md"), "- [ ] A\n");
    rig.settle();
}

} // namespace
