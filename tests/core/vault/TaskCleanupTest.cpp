// The clean-up's candidate rule over real notes whose modification times are set on disk.
#include "core/vault/TaskCleanup.h"
#include "core/i18n/Localization.h"
#include "core/vault/VaultFileCache.h"
#include "core/vault/VaultIndexBuilder.h"
#include "platform/calendarstore/StoreTestSupport.h"
#include "support/TestEnv.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::local;
using mirvo::test::ScopedZone;
using mirvo::test::TempHome;

namespace {

// A vault in a temporary home with the zone fixed to Berlin, so that file times and `now()` fall
// on the same calendar days on every machine. The zone is declared before the home and is
// therefore undone after it.
struct Vault
{
    ScopedZone zone { "Europe/Berlin" };
    TempHome home;

    Vault()
    {
        // Starts without files cached by an earlier test, and in English, because the expected
        // reasons are English text.
        VaultFileCache::clearForTesting();
        Localization::setActiveLanguage(QStringLiteral("en"));
    }

    // A note last modified at `when` (local time).
    QString note(const QString &relative, const QByteArray &text, const QString &when) const
    {
        const QString path = home.write(QStringLiteral("Vault/") + relative, text);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        // The time is set after the text is written, since writing moves the modification time to
        // the present.
        EXPECT_TRUE(file.setFileTime(local(when), QFileDevice::FileModificationTime));
        return path;
    }

    // Reads the folder as it stands at the call, so the notes have to be written first.
    VaultIndex index() const { return VaultIndexBuilder(home.filePath(QStringLiteral("Vault"))).build(); }
    // Monday 13 July 2026, 10:00 in Berlin.
    QDateTime now() const { return local(QStringLiteral("2026-07-13 10:00")); }
};

struct RuleCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char *name;
    const char *file;
    const char *text;
    const char *modified; // local time of the note's last change
    const char *reason; // empty: not a candidate
};

class CleanupRule : public testing::TestWithParam<RuleCase>
{
};

TEST_P(CleanupRule, PicksOnlyLongNeglectedOpenTasks)
{
    const RuleCase &c = GetParam();
    Vault vault;
    vault.note(c.file, c.text, c.modified);
    const VaultIndex index = vault.index();
    // Exactly one task must be indexed first; otherwise an empty result could come from a task
    // that was not recognised.
    ASSERT_EQ(index.tasks().size(), 1);
    const QList<CleanupCandidate> found
        = TaskCleanup::candidates(index.tasks(), index.notes(), 30, 90, vault.now());
    if (!*c.reason) {
        // The message is evaluated only when the expectation fails, which means the list has a
        // first element.
        EXPECT_TRUE(found.isEmpty()) << found.first().reason.toStdString();
        return;
    }
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().reason.toStdString(), c.reason);
    EXPECT_EQ(found.first().task, index.tasks().first());
}

// A threshold counts as reached on its own day. With today at 13 July, 13 June is 30 days back and
// is picked, while 14 June is 29 and is not. For undated tasks, 14 April is 90 days back (16 + 31
// + 30 + 13) and 15 April is 89. A task dated today or later is not judged by the age of its note.
INSTANTIATE_TEST_SUITE_P(DefaultThresholds, CleanupRule,
    testing::Values(RuleCase { "ThirtyDaysOverdue", "a.md", "- [ ] Pay rent >2026-06-13\n",
                        "2026-07-13 09:00", "30 days overdue" },
        RuleCase { "TwentyNineDaysOverdue", "a.md", "- [ ] Pay rent >2026-06-14\n", "2026-07-13 09:00", "" },
        RuleCase { "InProgressCounts", "a.md", "- [/] Draft >2025-07-13 9:00-10:00\n", "2026-07-13 09:00",
            "365 days overdue" },
        RuleCase { "DatedTodayInAnOldNote", "a.md", "- [ ] Call >2026-07-13\n", "2024-01-01 12:00", "" },
        RuleCase { "DatedLaterInAnOldNote", "a.md", "- [ ] Call >2026-08-01\n", "2024-01-01 12:00", "" },
        RuleCase { "DoneLongAgo", "a.md", "- [x] Old >2024-01-01\n", "2024-01-01 12:00", "" },
        RuleCase { "CancelledUndatedInAnOldNote", "a.md", "- [-] Old\n", "2024-01-01 12:00", "" },
        // Calendar days, not 24-hour periods: late on the 90th day before is 90 days.
        RuleCase { "UndatedNinetyDays", "a.md", "- [ ] Sort photos\n", "2026-04-14 23:30",
            "no date, note untouched for 90 days" },
        RuleCase { "UndatedEightyNineDays", "a.md", "- [ ] Sort photos\n", "2026-04-15 00:15", "" },
        RuleCase { "TaskNoteByItsOwnFile", "Aufgaben/Steuer.md", "---\ntyp: aufgabe\nstatus: offen\n---\n",
            "2026-04-14 08:00", "no date, note untouched for 90 days" },
        RuleCase { "DateThatIsNoDay", "a.md", "- [ ] Odd >2026-02-30\n", "2024-01-01 12:00", "" }),
    [](const testing::TestParamInfo<RuleCase> &p) { return std::string(p.param.name); });

// Oldest first; candidates of the same age stay in the order the tasks were given, whichever order
// that is.
TEST(CleanupRuleOrder, OldestFirstAndEqualAgesInListOrder)
{
    Vault vault;
    // A1 and B1 are both 60 days overdue (17 + 30 + 13). A2 has no date and counts the 90 days
    // since its note changed; B2 is 193 days overdue.
    vault.note("a.md", "- [ ] A1 >2026-05-14\n- [ ] A2\n", "2026-04-14 12:00");
    vault.note("b.md", "- [ ] B1 >2026-05-14\n- [ ] B2 >2026-01-01\n", "2026-07-13 09:00");
    const VaultIndex index = vault.index();
    QList<VaultTask> tasks = index.tasks();
    ASSERT_EQ(tasks.size(), 4);
    auto titles = [](const QList<CleanupCandidate> &list) {
        QStringList out;
        for (const CleanupCandidate &c : list)
            out.append(c.task.title + QStringLiteral(" ") + QString::number(c.age));
        return out;
    };
    // Only the two tasks of age 60 change places; the older ones lead in both orders.
    auto order = [&](const QString &first, const QString &second) {
        QStringList expected { QStringLiteral("B2 193"), QStringLiteral("A2 90") };
        expected.append({ first + QStringLiteral(" 60"), second + QStringLiteral(" 60") });
        return expected;
    };
    // Sorting by title and then reversing gives the tied A1 and B1 once in each order. A rule that
    // broke ties by title or path would fail one of the two checks.
    std::sort(
        tasks.begin(), tasks.end(), [](const VaultTask &x, const VaultTask &y) { return x.title < y.title; });
    EXPECT_EQ(titles(TaskCleanup::candidates(tasks, index.notes(), 30, 90, vault.now())), order("A1", "B1"));
    std::reverse(tasks.begin(), tasks.end());
    EXPECT_EQ(titles(TaskCleanup::candidates(tasks, index.notes(), 30, 90, vault.now())), order("B1", "A1"));
}

} // namespace
