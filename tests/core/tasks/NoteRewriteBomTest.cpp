// Notes saved by editors that write a UTF-8 byte-order mark keep it through every rewrite.
#include "core/appstate/NoteFile.h"
#include "core/tasks/NoteRewrite.h"
#include "core/tasks/TaskParser.h"
#include "core/vault/TaskLineWriter.h"
#include "core/vault/Vault.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::readFile;
using mirvo::test::TempHome;

namespace {
// The three bytes are U+FEFF in UTF-8. They are planted in front of the notes and expected there
// again afterwards.
const QByteArray kBom("\xEF\xBB\xBF");
}

TEST(NoteRewriteBom, WholeNoteRewriteKeepsTheMark)
{
    TempHome home;
    const QString note = home.write(QStringLiteral("v/a.md"), kBom + "# A\n");
    const auto result = NoteRewrite::apply(note, [](const std::optional<QString> &text) {
        // The callback sees the text without the mark. It need not know of it, and the rewrite
        // puts it back in front.
        EXPECT_EQ(text.value_or(QString()), QStringLiteral("# A\n"));
        return std::optional(text.value_or(QString()) + QStringLiteral("- [ ] b\n"));
    });
    ASSERT_TRUE(result.written);
    EXPECT_EQ(readFile(note), kBom + "# A\n- [ ] b\n");
}

TEST(NoteRewriteBom, LineWriterKeepsTheMarkAndFindsLineZero)
{
    TempHome home;
    const QString note = home.write(QStringLiteral("v/a.md"), kBom + "- [ ] first\n- [ ] second\n");
    const auto task = TaskParser::parse(QStringLiteral("- [ ] first"), note, 0);
    ASSERT_TRUE(task);
    EXPECT_TRUE(TaskLineWriter::updateLine(*task, QStringLiteral("- [x] first")).ok());
    EXPECT_EQ(readFile(note), kBom + "- [x] first\n- [ ] second\n");
}

TEST(NoteRewriteBom, SavingTheOpenNoteKeepsTheMark)
{
    TempHome home;
    const QString note = home.write(QStringLiteral("v/a.md"), kBom + "# A\n");
    const auto text = NoteFile::read(note);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, QStringLiteral("# A\n"));
    // A successful save gives a result that counts as false, so false is the good case here.
    EXPECT_FALSE(NoteFile::write(note, *text + QStringLiteral("more\n")));
    EXPECT_EQ(readFile(note), kBom + "# A\nmore\n");

    // The counterpart: a note without the mark must not gain one by being saved.
    const QString plain = home.write(QStringLiteral("v/b.md"), "# B\n");
    EXPECT_FALSE(NoteFile::write(plain, QStringLiteral("# B!\n")));
    EXPECT_EQ(readFile(plain), QByteArray("# B!\n"));
}
