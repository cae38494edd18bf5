/*
 * Checks which notes each browse scope lists and in what order. The tests hand made-up NoteMeta
 * entries to the index instead of writing files; only the trash test writes one, because that
 * scope reads the folder itself. names() turns a result into paths relative to the primary vault,
 * so notes of the second vault show up with their full path.
 */
#include "StateRig.h"

#include "core/appstate/IndexResults.h"
#include "core/appstate/NoteLists.h"
#include "core/calendar/CalendarService.h"

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::StateRig;
using Kind = BrowseScope::Kind;

namespace {

class NoteListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Under this locale a day is displayed as 13.07.2026, which the day test relies on. The
        // setting is static, so TearDown() takes it back.
        CalendarService::setDisplayLocale("de_DE");
        rig.start();
    }
    void TearDown() override { CalendarService::setDisplayLocale({}); }

    // A relative path is placed in the primary vault; an absolute one is kept, which is how notes
    // of the second vault are made. The shared default date keeps the time from deciding the
    // order.
    NoteMeta meta(
        const QString &path, const QDateTime &modified = QDateTime(QDate(2026, 1, 1), QTime(8, 0))) const
    {
        NoteMeta m;
        m.url = path.startsWith('/') ? path : rig.path(path);
        m.name = QFileInfo(m.url).completeBaseName();
        m.modified = modified;
        return m;
    }
    QStringList names(const BrowseScope &scope) const
    {
        QStringList out;
        for (const NoteMeta &n : rig.state->noteLists().notes(scope))
            out << rig.state->vault().relativePath(n.url);
        return out;
    }

    StateRig rig { { "A", "B" } };
};

TEST_F(NoteListsTest, FolderArchiveAndTemplatesArePrefixesOfThePrimaryVaultPath)
{
    const QString second = rig.vaults[1];
    // "Projects archive" only shares its first letters with "Projects", and the second vault's
    // Archiv folder does not count as the archive.
    rig.state->index().setAllNotes({ meta("Archiv/x.md"), meta("Projects/2026/b.md"), meta("Projects/a.md"),
        meta("Projects archive/c.md"), meta("Templates/T.md"), meta(second + "/Archiv/y.md"),
        meta(second + "/Sub/z.md") });
    EXPECT_EQ(names(BrowseScope::folder(rig.path("Projects"))),
        (QStringList { "Projects/2026/b.md", "Projects/a.md" }));
    EXPECT_EQ(names(BrowseScope::of(Kind::archive)), QStringList { "Archiv/x.md" });
    EXPECT_EQ(names(BrowseScope::of(Kind::templates)), QStringList { "Templates/T.md" });
    EXPECT_EQ(names(BrowseScope::folder(second + "/Sub")), QStringList { second + "/Sub/z.md" });
    // These scopes show something other than notes, so their list is empty.
    for (Kind k : { Kind::tasks, Kind::recordings, Kind::graph })
        EXPECT_TRUE(names(BrowseScope::of(k)).isEmpty());
}

TEST_F(NoteListsTest, TagsListTheirNotesByNameIgnoringCase)
{
    rig.state->index().setAllNotes({ meta("b.md"), meta("Zeta.md"), meta("alpha.md"), meta("c.md") });
    rig.state->index().setTagFiles(
        { { "#work", { rig.path("Zeta.md"), rig.path("alpha.md"), rig.path("b.md") } } });
    // A plain comparison would put "Zeta.md" first, since capitals sort before small letters.
    EXPECT_EQ(names(BrowseScope::tag("#work")), (QStringList { "alpha.md", "b.md", "Zeta.md" }));
    EXPECT_TRUE(names(BrowseScope::tag("#gone")).isEmpty());
}

TEST_F(NoteListsTest, ADayListsItsDailyNoteItsDisplayNameAndItsEditsNewestFirst)
{
    const QDateTime day(QDate(2026, 7, 13), QTime(12, 0));
    // Last edits are 8 July, 10 July and 13 July 13:00 for the three that are listed. other.md was
    // edited a day later, and 2026-07-14.md has neither the name nor the edit date of the 13th.
    rig.state->index().setAllNotes({ meta("2026-07-13.md", day.addDays(-5)),
        meta("Meeting 13.07.2026.md", day.addDays(-3)), meta("edited.md", day.addSecs(3600)),
        meta("other.md", day.addDays(1)), meta("2026-07-14.md", day.addDays(-1)) });
    EXPECT_EQ(names(BrowseScope::day(day)),
        (QStringList { "edited.md", "Meeting 13.07.2026.md", "2026-07-13.md" }));
}

TEST_F(NoteListsTest, RecentIsEveryNoteNewestFirstAndTheTrashIsReadFromItsFolder)
{
    QList<NoteMeta> all;
    // Note i was modified i seconds after midnight, so n299 is the newest. All 300 must come back,
    // which shows that the list is not cut.
    for (int i = 0; i < 300; ++i)
        all.append(meta(QString("n%1.md").arg(i), QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(i)));
    rig.state->index().setAllNotes(all);
    const QStringList recent = names(BrowseScope::of(Kind::recent));
    ASSERT_EQ(recent.size(), 300);
    EXPECT_EQ(recent.first(), "n299.md");

    rig.note(".trash/gone.md");
    EXPECT_EQ(names(BrowseScope::of(Kind::trash)), QStringList { ".trash/gone.md" });
}

} // namespace
