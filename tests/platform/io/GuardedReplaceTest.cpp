#include "platform/io/GuardedReplace.h"
#include "platform/files/Files.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

using mirvo::platform::Files;
using mirvo::platform::FileStamp;
using mirvo::platform::GuardedReplace;
using mirvo::test::readFile;
using mirvo::test::writeFile;

namespace {

class GuardedReplaceTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        GuardedReplace::setBeforeExchangeHookForTesting({});
        GuardedReplace::setAfterCheckHookForTesting({});
        GuardedReplace::setBeforeSwapBackHookForTesting({});
    }

    // Nothing but the notes themselves is left in the folder.
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    QTemporaryDir dir;
    QString note = dir.filePath("Note.md");
};

TEST_F(GuardedReplaceTest, ReplacesTheFileItReadAndKeepsItsPermissions)
{
    writeFile(note, "old\n");
    QFile::setPermissions(note, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const auto read = Files::read(note);
    ASSERT_TRUE(read);
    const auto result = GuardedReplace::replace(note, "new\n", read->stamp);
    EXPECT_EQ(result.outcome, GuardedReplace::Outcome::replaced) << result.error.toStdString();
    EXPECT_EQ(readFile(note), "new\n");
    EXPECT_EQ(QFile::permissions(note) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(entries(), QStringList { "Note.md" });
}

// Another program saves in the last moment: after the new contents were written and synced, just
// before the exchange. Its save stays, and the caller hears that it must read again.
TEST_F(GuardedReplaceTest, ASaveInTheLastMomentIsKept)
{
    writeFile(note, "old\n");
    const auto read = Files::read(note);
    ASSERT_TRUE(read);
    GuardedReplace::setBeforeExchangeHookForTesting([&] {
        const int fd = ::open(QFile::encodeName(note).constData(), O_WRONLY | O_APPEND);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "theirs\n", 7), 7);
        ::close(fd);
    });
    const auto result = GuardedReplace::replace(note, "mine\n", read->stamp);
    EXPECT_EQ(result.outcome, GuardedReplace::Outcome::changed);
    EXPECT_EQ(readFile(note), "old\ntheirs\n");
    EXPECT_EQ(entries(), QStringList { "Note.md" });
}

// An editor renames its save over the note in the instant between the check and the exchange: the
// exchange is undone, so that the editor's save is what the note holds.
TEST_F(GuardedReplaceTest, ASaveRenamedOverTheNoteAfterTheCheckIsPutBack)
{
    writeFile(note, "old\n");
    const auto read = Files::read(note);
    ASSERT_TRUE(read);
    const QString theirs = dir.filePath("Note.md.theirs");
    GuardedReplace::setAfterCheckHookForTesting([&] {
        writeFile(theirs, "old\ntheirs\n");
        ASSERT_EQ(::rename(QFile::encodeName(theirs).constData(), QFile::encodeName(note).constData()), 0);
    });
    const auto result = GuardedReplace::replace(note, "mine\n", read->stamp);
    EXPECT_EQ(result.outcome, GuardedReplace::Outcome::changed);
    EXPECT_EQ(readFile(note), "old\ntheirs\n");
    EXPECT_EQ(entries(), QStringList { "Note.md" });
}

// An editor renames its save over the note after the check, and the note is gone before the
// exchange can be undone: the editor's save is kept beside it under "<name>.conflict", however long
// the note's name is (a name of the file system's 255 bytes leaves no room for the ending).
struct RescueCase
{
    const char *name;
    const char *note;
    const char *kept; // the rescue's name
};

class ConflictRescue : public GuardedReplaceTest, public ::testing::WithParamInterface<RescueCase>
{
};

TEST_P(ConflictRescue, KeepsTheOtherSaveUnderANameThatFits)
{
    const RescueCase &c = GetParam();
    const QString path = dir.filePath(QString::fromUtf8(c.note));
    writeFile(path, "old\n");
    const auto read = Files::read(path);
    ASSERT_TRUE(read);
    const QString theirs = dir.filePath("theirs.tmp");
    GuardedReplace::setAfterCheckHookForTesting([&] {
        writeFile(theirs, "old\ntheirs\n");
        ASSERT_EQ(::rename(QFile::encodeName(theirs).constData(), QFile::encodeName(path).constData()), 0);
    });
    GuardedReplace::setBeforeSwapBackHookForTesting([&] { ASSERT_TRUE(QFile::remove(path)); });
    const auto result = GuardedReplace::replace(path, "mine\n", read->stamp);
    EXPECT_EQ(result.outcome, GuardedReplace::Outcome::failed);
    const QString kept = QString::fromUtf8(c.kept);
    EXPECT_LE(kept.toUtf8().size(), 255);
    EXPECT_EQ(entries(), QStringList { kept });
    EXPECT_EQ(readFile(dir.filePath(kept)), "old\ntheirs\n");
}

const std::string kAs = std::string(250, 'a');
const std::string kUmlauts = [] {
    std::string s = "x";
    for (int i = 0; i < 125; ++i)
        s += "ä";
    return s;
}();
const std::string kLongAscii = kAs + ".md";
const std::string kLongAsciiKept = std::string(246, 'a') + ".conflict";
const std::string kLongUmlauts = kUmlauts + ".md";
// The 246th byte falls inside a letter: the name ends before it.
const std::string kLongUmlautsKept = kUmlauts.substr(0, 245) + ".conflict";

INSTANTIATE_TEST_SUITE_P(Names, ConflictRescue,
    ::testing::Values(RescueCase { "Short", "Note.md", "Note.md.conflict" },
        RescueCase { "LongAscii", kLongAscii.c_str(), kLongAsciiKept.c_str() },
        RescueCase { "LongUmlauts", kLongUmlauts.c_str(), kLongUmlautsKept.c_str() }),
    [](const ::testing::TestParamInfo<RescueCase> &p) { return std::string(p.param.name); });

TEST_F(GuardedReplaceTest, ANewFileIsCreatedOnlyWhileTheNameIsFree)
{
    auto result = GuardedReplace::replace(note, "first\n", std::nullopt);
    EXPECT_EQ(result.outcome, GuardedReplace::Outcome::replaced);
    EXPECT_EQ(readFile(note), "first\n");

    result = GuardedReplace::replace(note, "second\n", std::nullopt);
    EXPECT_EQ(result.outcome, GuardedReplace::Outcome::changed);
    EXPECT_EQ(readFile(note), "first\n");

    const QString other = dir.filePath("Other.md");
    GuardedReplace::setBeforeExchangeHookForTesting([&] { writeFile(other, "theirs\n"); });
    result = GuardedReplace::replace(other, "mine\n", std::nullopt);
    EXPECT_EQ(result.outcome, GuardedReplace::Outcome::changed);
    EXPECT_EQ(readFile(other), "theirs\n");
    EXPECT_EQ(entries(), (QStringList { "Note.md", "Other.md" }));
}

TEST_F(GuardedReplaceTest, ALinkedNoteIsWrittenThroughItsLink)
{
    const QString target = dir.filePath("Target.md");
    writeFile(target, "old\n");
    ASSERT_TRUE(QFile::link(target, note));
    const auto read = Files::read(note);
    ASSERT_TRUE(read);
    const auto result = GuardedReplace::replace(note, "new\n", read->stamp);
    EXPECT_EQ(result.outcome, GuardedReplace::Outcome::replaced);
    EXPECT_TRUE(QFileInfo(note).isSymLink());
    EXPECT_EQ(readFile(target), "new\n");
}

TEST_F(GuardedReplaceTest, AMissingFolderFailsWithItsReason)
{
    const auto result = GuardedReplace::replace(dir.filePath("Gone/Note.md"), "x", std::nullopt);
    EXPECT_EQ(result.outcome, GuardedReplace::Outcome::failed);
    EXPECT_EQ(result.error, "No such file or directory");
}

} // namespace
