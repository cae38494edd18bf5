// Notes whose names are as long as the file system allows are saved like any other: typed into the
// editor and saved, the file holds the text and nothing is left beside it.
#include "EditorRig.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using mirvo::test::EditorRig;

namespace {

struct LongName
{
    const char *name;
    const char *head;
    const char *piece;
    int times; // the name is head, piece repeated, ".md"
};

class LongNameSave : public ::testing::TestWithParam<LongName>
{
};

TEST_P(LongNameSave, TypedTextIsSaved)
{
    EditorRig rig;
    const LongName &c = GetParam();
    const QString name
        = QString::fromUtf8(c.head) + QString::fromUtf8(c.piece).repeated(c.times) + QStringLiteral(".md");
    ASSERT_LE(name.toUtf8().size(), 255);
    const QString path = rig.folder.filePath(name);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("# Plan\n");
    }
    rig.note.open(path);
    rig.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.view));
    rig.caretAt(rig.view.normalizedText().size());
    QTest::keyClicks(&rig.view, QStringLiteral("Neu"));

    EXPECT_TRUE(rig.note.flushSave()) << rig.status.text().toStdString();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "# Plan\nNeu");
    EXPECT_EQ(QDir(rig.folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList { name });
}

INSTANTIATE_TEST_SUITE_P(Names, LongNameSave,
    ::testing::Values(LongName { "Bytes237", "", "a", 234 }, LongName { "Bytes240", "", "a", 237 },
        LongName { "Bytes255", "", "a", 252 },
        // Cut for the temporary name, these would end inside a letter.
        LongName { "Umlauts254", "x", "ä", 125 }, LongName { "Emoji254", "ab", "🌱", 62 }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
