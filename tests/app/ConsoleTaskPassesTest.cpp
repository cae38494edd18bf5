// `block` and `sync` as the real process runs them over a whole vault: notes with names as long as
// the file system allows, a note that cannot be written amid others, times written without their
// leading zero.
#include "app/ConsoleFixture.h"

#include <gtest/gtest.h>

using mirvo::test::ConsoleFixture;
using Result = mirvo::test::MirvoProcess::Result;

namespace {

class ConsoleTaskPasses : public ::testing::Test, public ConsoleFixture
{
protected:
    void targetCalendar() const
    {
        addCalendar(QStringLiteral("Büro"), QStringLiteral("arbeit"), QStringLiteral("Arbeit"));
    }
    static bool marked(const QString &text) { return text.contains(QStringLiteral(" <!-- evt:")); }
};

// ---- names up to the file system's limit ---------------------------------------------------------

struct LongName
{
    const char *name;
    QString (*file)(); // the note's file name, ".md" included
};

QString repeated(const char *head, const char *piece, int times, const char *tail)
{
    return QString::fromUtf8(head) + QString::fromUtf8(piece).repeated(times) + QString::fromUtf8(tail)
        + QStringLiteral(".md");
}

const LongName longNames[] = {
    { "Bytes237", [] { return repeated("", "a", 234, ""); } },
    { "Bytes240", [] { return repeated("", "a", 237, ""); } },
    { "Bytes255", [] { return repeated("", "a", 252, ""); } },
    // Letters of two and four bytes up to the limit: a name cut inside one would not be UTF-8.
    { "Umlauts255", [] { return repeated("x", "ä", 125, "x"); } },
    { "Emoji254", [] { return repeated("ab", "📅", 62, "x"); } },
};

class BlockOverALongName : public ConsoleTaskPasses, public ::testing::WithParamInterface<LongName>
{
};

TEST_P(BlockOverALongName, BlocksItsTaskAndTheOthers)
{
    const QString name = GetParam().file();
    ASSERT_LE(name.toUtf8().size(), 255);
    targetCalendar();
    writeNote("- [ ] Lang >T 9:00-10:00\n", name);
    writeNote("- [ ] Kurz >T 11:00-12:00\n", QStringLiteral("Zuletzt.md"));
    writeConfig();

    const Result r = mirvo.run({ QStringLiteral("block") });
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(marked(noteText(name))) << noteText(name).toStdString();
    EXPECT_TRUE(marked(noteText(QStringLiteral("Zuletzt.md"))));
    EXPECT_EQ(icsFiles(QStringLiteral("Büro"), QStringLiteral("arbeit")).size(), 2);
    // Nothing but the notes is left in the vault.
    EXPECT_EQ(QDir(vault()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Names, BlockOverALongName, ::testing::ValuesIn(longNames),
    [](const auto &row) { return std::string(row.param.name); });

// One note that cannot be written stops only its own task: the notes after it are still blocked,
// the failing one is named, and the run ends with status 1.
TEST_F(ConsoleTaskPasses, BlockCarriesOnPastANoteItCannotWrite)
{
    targetCalendar();
    writeNote("- [ ] Zweimal >T 9:00-10:00\n", QStringLiteral("A.md"));
    // The same note under a second name: whichever of the two is blocked first changes the line
    // the other one read, so that one is refused.
    ASSERT_TRUE(QFile::link(note(QStringLiteral("A.md")), note(QStringLiteral("B.md"))));
    writeNote("- [ ] Danach >T 11:00-12:00\n", QStringLiteral("C.md"));
    writeConfig();

    const Result r = mirvo.run({ QStringLiteral("block") });
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(marked(noteText(QStringLiteral("A.md"))));
    EXPECT_TRUE(marked(noteText(QStringLiteral("C.md")))) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("✓ Geblockt: Danach"))) << r.out.toStdString();
    EXPECT_TRUE(r.err.startsWith(
        QStringLiteral("❌ 2 Event(s) erstellt, 1 Zeile(n) nicht geschrieben:\n  Zweimal (A.md:1): ")))
        << r.err.toStdString();
    EXPECT_EQ(icsFiles(QStringLiteral("Büro"), QStringLiteral("arbeit")).size(), 2);
}

// ---- sync compares times as times ------------------------------------------------------------------

struct SyncTime
{
    const char *name;
    const char *line;
    const char *start; // the event's
    const char *end;
    const char *after; // the line after sync
    const char *moved; // what sync says about it; "" for nothing
};

class SyncTimes : public ConsoleTaskPasses, public ::testing::WithParamInterface<SyncTime>
{
};

TEST_P(SyncTimes, RewriteOnlyWhatReallyMoved)
{
    const SyncTime &c = GetParam();
    targetCalendar();
    addEvent(QStringLiteral("Büro"), QStringLiteral("arbeit"), QStringLiteral("e1"), c.start, c.end, "A");
    writeNote(c.line);
    writeConfig();

    const Result r = mirvo.run({ QStringLiteral("sync") });
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString count = QString::fromUtf8(*c.moved ? "1" : "0");
    EXPECT_EQ(r.out.toStdString(),
        (dated(QString::fromUtf8(c.moved))
            + QStringLiteral("\nSync: %1 verschoben, 0 Marker entfernt, 0 Hinweis(e).\n").arg(count))
            .toStdString());
    EXPECT_EQ(noteText().toStdString(), dated(QString::fromUtf8(c.after)).toStdString());
}

const SyncTime syncTimes[] = {
    { "StartWithoutLeadingZero", "- [ ] A >T+1 7:15-8:00 <!-- evt:e1 -->\n", "T+1 07:15", "T+1 08:00",
        "- [ ] A >T+1 7:15-8:00 <!-- evt:e1 -->\n", "" },
    { "ReallyMoved", "- [ ] A >T+1 7:15-8:00 <!-- evt:e1 -->\n", "T+1 07:30", "T+1 08:00",
        "- [ ] A >T+1 07:30-08:00 <!-- evt:e1 -->\n", "↔️  Verschoben: A → T+1 07:30-08:00\n" },
    { "EndReallyMoved", "- [ ] A >T+1 7:15-8:00 <!-- evt:e1 -->\n", "T+1 07:15", "T+1 09:00",
        "- [ ] A >T+1 07:15-09:00 <!-- evt:e1 -->\n", "↔️  Verschoben: A → T+1 07:15-09:00\n" },
};

INSTANTIATE_TEST_SUITE_P(Lines, SyncTimes, ::testing::ValuesIn(syncTimes),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
