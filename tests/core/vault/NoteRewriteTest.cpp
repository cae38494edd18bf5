/*
 * Checks that NoteRewrite::apply() changes a note without losing what another program saves
 * meanwhile. The hook runs just before the file is replaced, and the tests use it to write to the
 * file at that moment. apply() then has to read again and redo the change on the new text, or give
 * up with an error after a fixed number of attempts. Notes that can't be read must come through
 * untouched.
 */
#include "core/vault/NoteRewrite.h"

#include "core/config/QuorvelError.h"
#include "core/i18n/Localization.h"
#include "support/TestEnv.h"

#include <QFile>

#include <gtest/gtest.h>

#include <utility>

using namespace mirvo;
using mirvo::test::readFile;
using mirvo::test::TempHome;
using mirvo::test::writeFile;

namespace {

class NoteRewriteTest : public ::testing::Test
{
protected:
    // The tests compare whole English messages.
    void SetUp() override { Localization::setActiveLanguage(QStringLiteral("en")); }
    // The hook outlives the test that set it. Left in place, it would run in the next test with
    // references to locals that are gone.
    void TearDown() override { NoteRewrite::setBeforeReplaceHookForTesting({}); }

    // Appends a line; an absent note starts with a heading.
    static QString appendLine(const std::optional<QString> &text)
    {
        return text.value_or(QStringLiteral("# New\n")) + QStringLiteral("- [ ] added\n");
    }

    // Returns the message of the error that apply() throws, or an empty string if it succeeds.
    QString error(const QString &file)
    {
        try {
            NoteRewrite::apply(file, &appendLine);
        } catch (const QuorvelError &e) {
            return e.message();
        }
        return {};
    }

    TempHome home;
};

} // namespace

TEST_F(NoteRewriteTest, StartsAnAbsentNoteAndChangesAnExistingOne)
{
    const QString fresh = home.filePath(QStringLiteral("fresh.md"));
    NoteRewrite::apply(fresh, &appendLine);
    EXPECT_EQ(readFile(fresh), "# New\n- [ ] added\n");

    // The "\r\n" and the "ü" must come back byte for byte.
    const QString existing = home.write(QStringLiteral("n.md"), "# Old\r\nü\n");
    NoteRewrite::apply(existing, &appendLine);
    EXPECT_EQ(readFile(existing), "# Old\r\nü\n- [ ] added\n");
}

TEST_F(NoteRewriteTest, ASaveInBetweenIsKeptAndTheChangeMadeOnTopOfIt)
{
    const QString file = home.write(QStringLiteral("n.md"), "# Mine\n");
    int saves = 0;
    NoteRewrite::setBeforeReplaceHookForTesting([&] {
        // Only the first attempt is disturbed, so the second can succeed.
        if (saves++ == 0)
            writeFile(file, "# Theirs, saved meanwhile\n");
    });
    int changes = 0;
    NoteRewrite::apply(file, [&](const std::optional<QString> &text) {
        ++changes;
        return appendLine(text);
    });
    EXPECT_EQ(readFile(file), "# Theirs, saved meanwhile\n- [ ] added\n");
    // Once for "# Mine" and once for the newer text. A function passed to apply() must therefore
    // bear being called repeatedly.
    EXPECT_EQ(changes, 2);
}

TEST_F(NoteRewriteTest, ANoteCreatedInBetweenIsNotReplaced)
{
    const QString file = home.filePath(QStringLiteral("new.md"));
    bool once = false;
    NoteRewrite::setBeforeReplaceHookForTesting([&] {
        // Creates the note once, after apply() has found it absent.
        if (!std::exchange(once, true))
            writeFile(file, "# Made by the other program\n");
    });
    NoteRewrite::apply(file, &appendLine);
    EXPECT_EQ(readFile(file), "# Made by the other program\n- [ ] added\n");
}

TEST_F(NoteRewriteTest, ANoteThatKeepsChangingIsLeftAsTheOtherProgramSavedIt)
{
    const QString file = home.write(QStringLiteral("n.md"), "0\n");
    int saves = 0;
    // Each attempt finds different content, so none can succeed.
    NoteRewrite::setBeforeReplaceHookForTesting([&] { writeFile(file, QByteArray::number(++saves) + "\n"); });
    EXPECT_EQ(error(file),
        QStringLiteral("The file “n.md” kept changing while it was being saved — nothing was written."));
    EXPECT_EQ(saves, NoteRewrite::attempts);
    // The last save of the other program stands, without the added line.
    EXPECT_EQ(readFile(file), QByteArray::number(saves) + "\n");
}

TEST_F(NoteRewriteTest, ANoteThatCannotBeReadIsNeverReplaced)
{
    const QString broken = home.write(QStringLiteral("broken.md"), "\xff\xfe not UTF-8");
    EXPECT_EQ(error(broken),
        QStringLiteral("The file “broken.md” couldn’t be opened because it isn’t valid UTF-8 text."));
    EXPECT_EQ(readFile(broken), "\xff\xfe not UTF-8");

    const QString dangling = home.filePath(QStringLiteral("dangling.md"));
    ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("gone.md")), dangling));
    EXPECT_FALSE(error(dangling).isEmpty());
    // The link's missing target must not be created by writing through it.
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("gone.md"))));
}

TEST_F(NoteRewriteTest, ANoteWithoutReadPermissionIsNeverReplaced)
{
    const QString locked = home.write(QStringLiteral("locked.md"), "# Locked\n");
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    // Some users, such as root, can read the file in spite of its permissions, and then there is
    // nothing to test.
    if (QFile(locked).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with permissions that read any file";
    EXPECT_FALSE(error(locked).isEmpty());
    // Read permission has to come back before the content can be compared.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readFile(locked), "# Locked\n");
}
