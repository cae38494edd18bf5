/*
 * Checks that replacing one task line in a note changes that line's text and no other byte, or
 * else leaves the file alone and returns an error. The writer gets a parsed task that carries the
 * file, the line index and the text the line is expected to have. A hook called before each
 * replacement lets the tests play a second program that saves the note just then. The hook and the
 * language are shared by the whole process, so the fixture resets both after each test.
 */
#include "core/vault/TaskLineWriter.h"
#include "core/vault/Vault.h"

#include "core/i18n/Localization.h"
#include "core/tasks/TaskParser.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::readFile;
using mirvo::test::TempHome;
using mirvo::test::writeFile;

namespace {

// Builds the task from the given line alone, so it also works for a note that is missing or holds
// something else. A line that does not parse fails the test and gives an empty task.
VaultTask taskAt(const QString &file, int index, const QString &raw)
{
    auto t = TaskParser::parse(raw, file, index);
    EXPECT_TRUE(t) << raw.toStdString();
    return t.value_or(VaultTask {});
}

class LineWriter : public ::testing::Test
{
protected:
    void SetUp() override { Localization::setActiveLanguage(QStringLiteral("en")); }
    void TearDown() override
    {
        // The hooks refer to local variables of their test, which are gone once its body ends, so
        // none may stay installed for the next test.
        TaskLineWriter::setBeforeReplaceHookForTesting({});
        Localization::setActiveLanguage(QStringLiteral("en"));
    }
    TempHome home;
};

} // namespace

struct RewriteCase
{
    const char *name;
    QByteArray before;
    // Counted from zero, unlike the line number in the error messages.
    int index;
    // The line as it was indexed. Lines are split at the line feed, so in a CRLF note this text
    // still ends in `\r`.
    const char *raw;
    QByteArray after;
};

// Uses `WithParamInterface` and not `TestWithParam`, which would bring in a second `testing::Test`
// base beside that of the fixture.
class LineWriterKeepsBytes : public LineWriter, public ::testing::WithParamInterface<RewriteCase>
{
};

TEST_P(LineWriterKeepsBytes, ReplacesOnlyTheLine)
{
    const RewriteCase &c = GetParam();
    const QString file = home.write(QStringLiteral("v/n.md"), c.before);
    // The new text is passed without a line ending; the writer has to keep the one the old line
    // had, `\r\n` included.
    EXPECT_TRUE(TaskLineWriter::updateLine(
        taskAt(file, c.index, QString::fromUtf8(c.raw)), QStringLiteral("- [x] Done"))
                    .ok());
    EXPECT_EQ(readFile(file), c.after);
}

// In the last row the note spells é as `e` with a combining accent and the task has it as one
// character. The two still count as the same line, so the change goes through.
INSTANTIATE_TEST_SUITE_P(Cases, LineWriterKeepsBytes,
    ::testing::Values(
        RewriteCase { "FinalLineFeed", "# T\n- [ ] A\nend\n", 1, "- [ ] A", "# T\n- [x] Done\nend\n" },
        RewriteCase { "NoFinalLineFeed", "- [ ] A", 0, "- [ ] A", "- [x] Done" },
        // Every line keeps its own ending, the rewritten one included.
        RewriteCase {
            "CarriageReturnsStay", "x\r\n- [ ] A\r\ny\r\n", 1, "- [ ] A\r", "x\r\n- [x] Done\r\ny\r\n" },
        RewriteCase { "FirstLineOfACrlfNote", "- [ ] A\r\ny\r\n", 0, "- [ ] A\r", "- [x] Done\r\ny\r\n" },
        RewriteCase { "LastCrlfLineWithoutEnding", "x\r\n- [ ] A", 1, "- [ ] A", "x\r\n- [x] Done" },
        RewriteCase {
            "LineFeedLineInAMixedNote", "x\r\n- [ ] A\ny\r\n", 1, "- [ ] A", "x\r\n- [x] Done\ny\r\n" },
        RewriteCase { "OtherLinesUntouched", "a\u00a0b\t\n\n- [ ] A\n\n\n", 2, "- [ ] A",
            "a\u00a0b\t\n\n- [x] Done\n\n\n" },
        RewriteCase { "DecomposedLineMatchesComposedRaw", "- [ ] Cafe\xcc\x81\n", 0, "- [ ] Caf\xc3\xa9",
            "- [x] Done\n" }),
    [](const auto &row) { return std::string(row.param.name); });

struct RefuseCase
{
    const char *name;
    int index;
    const char *raw;
    const char *lineNumber;
};

class LineWriterRefuses : public LineWriter, public ::testing::WithParamInterface<RefuseCase>
{
};

TEST_P(LineWriterRefuses, LeavesTheFileAndNamesTheLine)
{
    const RefuseCase &c = GetParam();
    const QByteArray before = "x\n- [ ] Edited meanwhile\n";
    const QString file = home.write(QStringLiteral("v/Note.md"), before);
    VaultTask task = taskAt(file, 0, QString::fromUtf8(c.raw));
    // The index is set after parsing, so that even -1 reaches the writer as it stands.
    task.lineIndex = c.index;
    const auto failed = TaskLineWriter::updateLine(task, QStringLiteral("- [x] A"));
    ASSERT_FALSE(failed.ok()) << "no error";
    EXPECT_EQ(failed.error(),
        QStringLiteral("Line %1 in Note.md was changed in the meantime — skipped. Please run "
                       "`mirvo sync` again.")
            .arg(QString::fromUtf8(c.lineNumber)));
    EXPECT_EQ(readFile(file), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineWriterRefuses,
    ::testing::Values(RefuseCase { "LineChanged", 1, "- [ ] A", "2" },
        RefuseCase { "BeyondTheEnd", 7, "- [ ] A", "8" }, RefuseCase { "Negative", -1, "- [ ] A", "0" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(LineWriter, MissingFileAndInvalidTextAreErrors)
{
    const QString missing = home.filePath(QStringLiteral("v/gone.md"));
    EXPECT_FALSE(
        TaskLineWriter::updateLine(taskAt(missing, 0, QStringLiteral("- [ ] A")), QStringLiteral("- [x] A"))
            .ok());
    // The task line is in order, but the bytes after it are not valid UTF-8. Decoding them and
    // writing the result back would replace them, so the whole change has to be refused.
    const QByteArray bad = "- [ ] A\n\xff\xfe\n";
    const QString file = home.write(QStringLiteral("v/bad.md"), bad);
    EXPECT_FALSE(
        TaskLineWriter::updateLine(taskAt(file, 0, QStringLiteral("- [ ] A")), QStringLiteral("- [x] A"))
            .ok());
    EXPECT_EQ(readFile(file), bad);
}

TEST_F(LineWriter, KeepsPermissionsAndLeavesNoTemporaryFile)
{
    const QString file = home.write(QStringLiteral("v/n.md"), "- [ ] A\n");
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_TRUE(
        TaskLineWriter::updateLine(taskAt(file, 0, QStringLiteral("- [ ] A")), QStringLiteral("- [x] A"))
            .ok());
    // Qt reports the rights of the running user besides those of the owner, hence the two extra
    // flags. Group or other rights from a newly created file would show up here.
    EXPECT_EQ(
        QFile::permissions(file), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // Hidden files are listed too, so a leftover temporary file beginning with a dot would be
    // seen.
    EXPECT_EQ(QDir(home.filePath(QStringLiteral("v"))).entryList(QDir::Files | QDir::Hidden),
        QStringList { "n.md" });
}

// Another program saves the note after the writer read it: the writer must not overwrite that
// save, but make its change again on the new contents.
TEST_F(LineWriter, AConcurrentSaveIsKeptAndTheChangeRedone)
{
    const QString file = home.write(QStringLiteral("v/n.md"), "- [ ] A\nold\n");
    int calls = 0;
    // Only the first call saves, and it leaves the task line as it was. The second round therefore
    // finds a matching line and a file that stays still until it is replaced.
    TaskLineWriter::setBeforeReplaceHookForTesting([&] {
        if (calls++ == 0)
            writeFile(file, "- [ ] A\nsaved elsewhere, longer\n");
    });
    EXPECT_TRUE(
        TaskLineWriter::updateLine(taskAt(file, 0, QStringLiteral("- [ ] A")), QStringLiteral("- [x] A"))
            .ok());
    // One call belongs to the round lost to the other save, one to the round that replaced the
    // note.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(readFile(file), QByteArray("- [x] A\nsaved elsewhere, longer\n"));
}

TEST_F(LineWriter, AConcurrentSaveThatChangesTheLineIsRefused)
{
    const QString file = home.write(QStringLiteral("v/n.md"), "- [ ] A\n");
    // After this save the next round reads a task line that no longer matches the task, so the
    // change must not be redone.
    TaskLineWriter::setBeforeReplaceHookForTesting([&] { writeFile(file, "- [ ] A edited elsewhere\n"); });
    EXPECT_FALSE(
        TaskLineWriter::updateLine(taskAt(file, 0, QStringLiteral("- [ ] A")), QStringLiteral("- [x] A"))
            .ok());
    EXPECT_EQ(readFile(file), QByteArray("- [ ] A edited elsewhere\n"));
}

TEST_F(LineWriter, AFileThatNeverSettlesIsGivenUpOn)
{
    const QString file = home.write(QStringLiteral("v/n.md"), "- [ ] A\n");
    int calls = 0;
    // Each save is one byte longer than the last, so no round finds the file as it read it,
    // although the task line still matches.
    TaskLineWriter::setBeforeReplaceHookForTesting(
        [&] { writeFile(file, "- [ ] A\n" + QByteArray(++calls, 'x') + "\n"); });
    EXPECT_FALSE(
        TaskLineWriter::updateLine(taskAt(file, 0, QStringLiteral("- [ ] A")), QStringLiteral("- [x] A"))
            .ok());
    EXPECT_TRUE(readFile(file).startsWith("- [ ] A\n"));
}

// What the writer says when it gives up, and that it leaves the file as it found it.
struct FailureCase
{
    const char *name;
    std::optional<QByteArray> before; // none: the note is missing
    // Makes the hook save the note anew on each call.
    bool neverSettles;
    const char *message;
};

// googletest finds this function through the namespace of its argument and uses it to print the
// parameter; without it the output would be the raw bytes of the struct.
void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class LineWriterFails : public LineWriter, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(LineWriterFails, SaysWhyAndLeavesTheFile)
{
    const FailureCase &c = GetParam();
    const QString file = c.before ? home.write(QStringLiteral("v/n.md"), *c.before) : home.filePath("v/n.md");
    int reads = 0;
    TaskLineWriter::setBeforeReplaceHookForTesting([&] {
        ++reads;
        if (c.neverSettles)
            writeFile(file, "- [ ] A\n" + QByteArray(reads, 'x') + "\n");
    });
    const auto failed
        = TaskLineWriter::updateLine(taskAt(file, 0, QStringLiteral("- [ ] A")), QStringLiteral("- [x] A"));
    ASSERT_FALSE(failed.ok()) << "no error";
    EXPECT_EQ(failed.error(), QString::fromUtf8(c.message));
    if (c.neverSettles) {
        // Eight rounds, each lost to the other writer, whose last save stays.
        EXPECT_EQ(reads, 8);
        EXPECT_EQ(readFile(file), "- [ ] A\nxxxxxxxx\n");
    } else {
        // The hook was not reached, so the writer failed while reading, before it was about to
        // replace anything.
        EXPECT_EQ(reads, 0);
        // A failed change must not create a note that was missing.
        EXPECT_EQ(QFile::exists(file), c.before.has_value());
        if (c.before) {
            EXPECT_EQ(readFile(file), *c.before);
        }
    }
}

// The length 12 covers the task line with its line feed (8 bytes), three letters, and `\xc3`, the
// first of the two bytes of a character.
INSTANTIATE_TEST_SUITE_P(Cases, LineWriterFails,
    ::testing::Values(FailureCase { "Missing", std::nullopt, false,
                          "The file “n.md” couldn’t be read: No such file or directory" },
        // A note cut off inside a character (a sync client still writing it) is not shortened further.
        FailureCase { "CutOffInsideACharacter", QByteArray("- [ ] A\nCaf\xc3", 12), false,
            "The file “n.md” couldn’t be opened because it isn’t valid UTF-8 text." },
        FailureCase { "NeverSettles", QByteArray("- [ ] A\n"), true,
            "Line 1 in n.md was changed in the meantime — skipped. Please run `mirvo sync` again." }),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(LineWriter, AWriteThatFailsNamesTheNote)
{
    const QString file = home.write(QStringLiteral("v/n.md"), "- [ ] A\n");
    // The note's folder goes away between the read and the write (an unmounted share, a sync
    // client moving the folder): nothing can be written beside the note any more.
    TaskLineWriter::setBeforeReplaceHookForTesting([&] { QDir(home.filePath("v")).removeRecursively(); });
    const auto failed
        = TaskLineWriter::updateLine(taskAt(file, 0, QStringLiteral("- [ ] A")), QStringLiteral("- [x] A"));
    ASSERT_FALSE(failed.ok()) << "no error";
    EXPECT_EQ(failed.error(), "The file “n.md” couldn’t be saved: No such file or directory");
    Localization::setActiveLanguage(QStringLiteral("de"));
    // The first attempt removed the folder, so the note is written again. The hook is still
    // installed and removes it once more, which gives the same failure in German.
    home.write(QStringLiteral("v/n.md"), "- [ ] A\n");
    const auto again
        = TaskLineWriter::updateLine(taskAt(file, 0, QStringLiteral("- [ ] A")), QStringLiteral("- [x] A"));
    ASSERT_FALSE(again.ok()) << "no error";
    // Only the text up to the colon is compared; the system's reason follows it.
    EXPECT_TRUE(again.error().startsWith("Die Datei „n.md“ konnte nicht gespeichert werden: "))
        << again.error().toStdString();
}
