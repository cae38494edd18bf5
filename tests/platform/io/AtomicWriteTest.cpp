#include "platform/io/AtomicWrite.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>

#include <utime.h>

using mirvo::platform::AtomicWrite;
using mirvo::test::readFile;
using mirvo::test::writeFile;

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

void age(const QString &path, int seconds)
{
    const time_t then = std::time(nullptr) - seconds;
    const utimbuf times { then, then };
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
}

TEST(AtomicWrite, ReplacesWholeKeepsPermissionsAndLeavesNothingBeside)
{
    QTemporaryDir dir;
    const QString note = dir.filePath("Note.md");
    writeFile(note, "old contents\n");
    QFile::setPermissions(note, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(AtomicWrite::write(note, "new\n"), std::nullopt);
    EXPECT_EQ(readFile(note), "new\n");
    EXPECT_EQ(QFile::permissions(note) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    const QString kept = dir.filePath("Kept.md");
    EXPECT_EQ(AtomicWrite::write(kept, "private\n", QFile::ReadOwner | QFile::WriteOwner), std::nullopt);
    EXPECT_EQ(QFile::permissions(kept) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(entries(dir.path()), (QStringList { "Kept.md", "Note.md" }));
}

// A process killed in the middle of a write leaves its hidden temporary file; the next write into
// that folder removes it once it is older than a minute, and leaves a younger one (a write that may
// still be going on) and everything else alone.
TEST(AtomicWrite, ATemporaryFileLeftBehindGoesAtTheNextWriteInItsFolder)
{
    QTemporaryDir dir;
    const QString stale = dir.filePath(".Note.md.a1B2c3.mirvo-save");
    const QString young = dir.filePath(".Other.md.d4E5f6.mirvo-save");
    const QString hidden = dir.filePath(".Note.md.mirvo-save.keep");
    for (const QString &path : { stale, young, hidden })
        writeFile(path, "half");
    age(stale, 120);
    age(hidden, 120);
    EXPECT_EQ(AtomicWrite::write(dir.filePath("Note.md"), "whole\n"), std::nullopt);
    EXPECT_EQ(entries(dir.path()),
        (QStringList { ".Note.md.mirvo-save.keep", ".Other.md.d4E5f6.mirvo-save", "Note.md" }));
}

TEST(AtomicWrite, KnowsItsTemporaryNames)
{
    EXPECT_TRUE(AtomicWrite::isTemporaryName(u".Note.md.a1B2c3.mirvo-save"));
    EXPECT_FALSE(AtomicWrite::isTemporaryName(u"Note.md.a1B2c3.mirvo-save"));
    EXPECT_FALSE(AtomicWrite::isTemporaryName(u".Note.md"));
}

} // namespace
