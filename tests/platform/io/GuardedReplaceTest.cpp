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
