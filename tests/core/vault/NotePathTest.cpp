#include "core/vault/VaultIndexer.h"

#include <gtest/gtest.h>

using namespace mirvo;

// The name is a slice of the path's own block: both read as separate strings would, each ends in
// a NUL as a string's characters do, and changing a copy of one leaves the other as it was.
TEST(NotePath, PathAndNameShareOneBlockAndStayApart)
{
    const struct
    {
        const char16_t *path;
        const char16_t *name;
    } cases[] = {
        { u"/v/Notiz 9809.md", u"Notiz 9809" },
        { u"/v/Bereich 2/Grüße \U0001F53C.md", u"Grüße \U0001F53C" },
        { u"/v/archiv.tar.md", u"archiv.tar" },
        { u"/v/.md", u".md" },
        { u"/v/ohne", u"ohne" },
        { u"ohne/", u"" },
    };
    for (const auto &c : cases) {
        const QString path = QString::fromUtf16(c.path);
        const VaultIndexer::NotePath note = VaultIndexer::notePath(path);
        EXPECT_EQ(note.path, path);
        EXPECT_EQ(note.name, QString::fromUtf16(c.name)) << path.toStdString();
        EXPECT_EQ(note.path.utf16()[note.path.size()], 0);
        EXPECT_EQ(note.name.utf16()[note.name.size()], 0);

        QString longer = note.path;
        longer.append(u"-x");
        QString renamed = note.name;
        renamed.prepend(u"y-");
        EXPECT_EQ(note.path, path);
        EXPECT_EQ(note.name, QString::fromUtf16(c.name));
        EXPECT_EQ(longer, path + QStringLiteral("-x"));
        EXPECT_EQ(renamed, QStringLiteral("y-") + QString::fromUtf16(c.name));

        // The last holder of the block may grow into the room the other text had.
        QString lastPath = VaultIndexer::notePath(path).path;
        lastPath.append(u"-x");
        EXPECT_EQ(lastPath, path + QStringLiteral("-x"));
        QString lastName = VaultIndexer::notePath(path).name;
        lastName.prepend(u"y-");
        EXPECT_EQ(lastName, QStringLiteral("y-") + QString::fromUtf16(c.name));
    }
}
