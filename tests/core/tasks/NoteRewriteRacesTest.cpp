// The note rewrite against other programs that save or create the note while it works.
#include "core/tasks/NoteRewrite.h"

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

class NoteRewriteRaces : public ::testing::Test
{
protected:
    void SetUp() override { Localization::setActiveLanguage(QStringLiteral("en")); }
    // The hook outlives a single test, and the hooks below capture local variables by reference.
    // Left in place, it would reach into a test that has already ended.
    void TearDown() override { NoteRewrite::setBeforeReplaceHookForTesting({}); }

    // Appends a line; an absent note starts with a heading.
    static NoteRewrite::Result append(const QString &file)
    {
        // The rewrite may call this again with newer text, so the result is built from the text
        // passed in and from nothing kept between calls.
        return NoteRewrite::apply(file, [](const std::optional<QString> &text) {
            return std::optional(text.value_or(QStringLiteral("# New\n")) + QStringLiteral("- [ ] added\n"));
        });
    }

    TempHome home;
};

} // namespace

TEST_F(NoteRewriteRaces, ANoteCreatedInBetweenIsNotReplaced)
{
    const QString file = home.filePath(QStringLiteral("new.md"));
    bool once = false;
    NoteRewrite::setBeforeReplaceHookForTesting([&] {
        // The file appears only at the first replacement. The attempt that began with "# New" is
        // dropped, and the next one adds its line to the other program's text.
        if (!std::exchange(once, true))
            writeFile(file, "# Made by the other program\n");
    });
    EXPECT_TRUE(append(file).written);
    EXPECT_EQ(readFile(file), "# Made by the other program\n- [ ] added\n");
}

TEST_F(NoteRewriteRaces, ANoteThatKeepsChangingIsLeftAsTheOtherProgramSavedIt)
{
    const QString file = home.write(QStringLiteral("n.md"), "0\n");
    int saves = 0;
    // Saves a new number before each replacement, so no attempt finds the text it read and the
    // rewrite has to give up.
    NoteRewrite::setBeforeReplaceHookForTesting([&] { writeFile(file, QByteArray::number(++saves) + "\n"); });
    const NoteRewrite::Result result = append(file);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.error, QStringLiteral("“n.md” kept changing while it was being written."));
    EXPECT_EQ(readFile(file), QByteArray::number(saves) + "\n");
}

TEST_F(NoteRewriteRaces, ANoteWithoutReadPermissionIsNeverReplaced)
{
    const QString locked = home.write(QStringLiteral("locked.md"), "# Locked\n");
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    // Some users, such as root, can read the file in spite of its permissions, and then the test
    // would prove nothing.
    if (QFile(locked).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with permissions that read any file";
    // An unreadable note must not pass for an absent one, or "# New" would take its place.
    EXPECT_FALSE(append(locked).written);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readFile(locked), "# Locked\n");
}
