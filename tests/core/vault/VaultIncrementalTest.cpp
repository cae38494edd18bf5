/*
 * Checks that updating an index from a set of changed paths gives what a build from scratch finds.
 * A full build fills a cache for the vault's root; later calls that name changed paths patch the
 * cached index, and without one they return nothing. The tests change files on disk, pass the
 * paths concerned and compare the result with expected values or a fresh build. New notes go to
 * the end of a patched index, so updates are compared with fresh builds by content and not by
 * order.
 */
#include "core/vault/Vault.h"

#include "VaultTestSupport.h"
#include "core/perf/Perf.h"
#include "core/tasks/TaskParser.h"
#include "core/vault/VaultFileCache.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <random>

using namespace mirvo;
using mirvo::test::contentsOf;

namespace {

class VaultUpdate : public mirvo::test::IndexTest
{
protected:
    // Every event key is owned by a note that carries it.
    void expectOwnersCarryTheirKeys(const VaultIndex &index) const
    {
        const auto cache = VaultFileCache::snapshot(v.root());
        ASSERT_TRUE(cache.index);
        for (auto it = index.eventNotes.cbegin(); it != index.eventNotes.cend(); ++it) {
            // A note that the position map does not know gives -1, which must stop the check
            // before it is used as an index.
            const qsizetype at = cache.positions.value(it.value(), -1);
            ASSERT_GE(at, 0) << it.value().toStdString();
            // The key has to stand exactly once among the owner's marks, so a doubled entry fails
            // as well as a missing one.
            EXPECT_TRUE(std::ranges::count(cache.index->entries.at(at)->marks.eventKeys(), it.key()) == 1)
                << it.key().toStdString();
        }
    }

    // The result is the cache's index, and the path map finds each note at its place.
    void expectListsFollowTheOrder(const VaultIndex &index) const
    {
        const auto cache = VaultFileCache::snapshot(v.root());
        ASSERT_TRUE(cache.index);
        EXPECT_EQ(index, *cache.index);
        // The sizes are compared too, because going through the entries alone would not show a
        // path left over from a deleted note.
        EXPECT_EQ(cache.positions.size(), index.entries.size());
        for (qsizetype i = 0; i < index.entries.size(); ++i)
            EXPECT_EQ(cache.positions.value(index.entries.at(i)->note.url, -1), i);
    }

    // Turns names relative to the vault into full paths, the form in which the notes carry their
    // `url`.
    QSet<QString> paths(std::initializer_list<const char *> relative) const
    {
        QSet<QString> out;
        for (const char *r : relative)
            out.insert(v.path(QString::fromUtf8(r)));
        return out;
    }
};

} // namespace

TEST_F(VaultUpdate, NeedsAFullBuildFirst)
{
    v.write(QStringLiteral("a.md"), "- [ ] A\n");
    // There is no index to patch yet, so the caller gets no value and has to run a full build.
    EXPECT_FALSE(Vault(v.root()).buildIndex(paths({ "a.md" })));
    EXPECT_EQ(PerfStats::snapshot().entries.count(QStringLiteral("vaultIndexFast")), 0u);
}

TEST_F(VaultUpdate, EditingANoteReadsOnlyItAndKeepsItsTasksInPlace)
{
    v.write(QStringLiteral("a.md"), "- [ ] A1\n");
    v.write(QStringLiteral("b.md"), "- [ ] B1 #old\n");
    v.write(QStringLiteral("c.md"), "- [ ] C1\n");
    const Vault vault(v.root());
    const VaultIndex before = vault.buildIndex();
    // The place of the task is looked up and not assumed, since it depends on the order in which
    // the build found the notes.
    qsizetype place = -1;
    const QList<VaultTask> beforeTasks = before.tasks();
    for (qsizetype i = 0; i < beforeTasks.size(); ++i) {
        if (beforeTasks[i].title == u"B1 #old")
            place = i;
    }
    ASSERT_GE(place, 0);

    v.write(QStringLiteral("b.md"), "- [ ] B1 #new\n- [ ] B2\n");
    const auto after = vault.buildIndex(paths({ "b.md" }));
    ASSERT_TRUE(after);
    // Of the three notes only the changed one was counted as work.
    EXPECT_EQ(unitsOf("vaultIndexFast"), 1);
    EXPECT_EQ(after->tasks()[place].title, QStringLiteral("B1 #new"));
    EXPECT_EQ(after->tasks()[place + 1].title, QStringLiteral("B2"));
    // `#old` has to be gone from the table, not left there with a count of zero.
    EXPECT_EQ(after->hashtags, (QHash<QString, int> { { "#new", 1 } }));
    EXPECT_EQ(contentsOf(*after), contentsOf(freshBuild()));
}

// A task's texts are slices of its note's store: an update gives the note a new store, and
// every task and index published before still reads its own texts.
TEST_F(VaultUpdate, TasksReadBeforeAnUpdateKeepTheirTexts)
{
    v.write(QStringLiteral("a.md"), "- [ ] Alt !hoch >2026-01-01 9:00-9:30 mitten\n- [x] Ende \U0001F680\n");
    const Vault vault(v.root());
    const VaultIndex before = vault.buildIndex();
    const QList<VaultTask> taken = before.tasks();
    ASSERT_EQ(taken.size(), 2);

    v.write(QStringLiteral("a.md"), "- [ ] Neu >2027-02-02 !niedrig\n");
    const auto after = vault.buildIndex(paths({ "a.md" }));
    ASSERT_TRUE(after);
    ASSERT_EQ(after->tasks().size(), 1);
    EXPECT_EQ(after->tasks().first().title, QStringLiteral("Neu"));

    const QString path = v.path(QStringLiteral("a.md"));
    // The expected tasks are parsed anew from the old lines, so they do not rely on the index
    // under test.
    const QList<VaultTask> want {
        *TaskParser::parse(QStringLiteral("- [ ] Alt !hoch >2026-01-01 9:00-9:30 mitten"), path, 0),
        *TaskParser::parse(QStringLiteral("- [x] Ende \U0001F680"), path, 1),
    };
    // Taking out the priority, the date and the times leaves two spaces, so this title is not a
    // stretch of the line as it was written.
    ASSERT_EQ(want[0].title, QStringLiteral("Alt  mitten"));
    // Looks at the list taken before the update and at one asked of the old index only now.
    for (const QList<VaultTask> &old : { taken, before.tasks() }) {
        EXPECT_EQ(old, want);
        // `utf16()` promises a zero after the last character. A title that is a slice of a longer
        // text must not show the character that follows it there.
        for (const VaultTask &t : old)
            EXPECT_EQ(t.title.utf16()[t.title.size()], 0u);
    }
}

TEST_F(VaultUpdate, NewNotesAreAppendedAndRenamesKeepTheCounts)
{
    v.write(QStringLiteral("a.md"), "@anna\n");
    v.write(QStringLiteral("b.md"), "@anna @bert\n");
    const Vault vault(v.root());
    vault.buildIndex();

    v.write(QStringLiteral("new.md"), "- [ ] N @anna\n");
    auto index = vault.buildIndex(paths({ "new.md" }));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->notes().last().url, v.path(QStringLiteral("new.md")));
    EXPECT_EQ(index->tasks().last().title, QStringLiteral("N @anna"));
    // Two mentions come from the first two notes and one from the new note.
    EXPECT_EQ(index->mentions.value(QStringLiteral("@anna")), 3);

    v.rename(QStringLiteral("a.md"), QStringLiteral("Sub/renamed.md"));
    // A rename needs both paths: the old one takes the note out, the new one brings it in at the
    // end. The count of `@anna` goes down by one and up by one, so it stays at 3.
    index = vault.buildIndex(paths({ "a.md", "Sub/renamed.md" }));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->notes().last().url, v.path(QStringLiteral("Sub/renamed.md")));
    EXPECT_EQ(index->mentions.value(QStringLiteral("@anna")), 3);
    EXPECT_EQ(contentsOf(*index), contentsOf(freshBuild()));
}

TEST_F(VaultUpdate, DeletingTheOwnerHandsTheEventKeyOnAndDropsItsTags)
{
    v.write(QStringLiteral("a.md"), "<!-- evtnote:E --> #only\n");
    v.write(QStringLiteral("b.md"), "text\n");
    v.write(QStringLiteral("c.md"), "<!-- evtnote:E -->\n");
    const Vault vault(v.root());
    const VaultIndex before = vault.buildIndex();
    // Which of the two notes with key `E` owns it is left to the build, so the test asks for the
    // owner and deletes that one.
    const QString owner = before.eventNotes.value(QStringLiteral("E"));
    v.remove(vault.relativePath(owner));
    const QString other
        = owner.endsWith(u"a.md") ? v.path(QStringLiteral("c.md")) : v.path(QStringLiteral("a.md"));

    const auto after = vault.buildIndex({ owner });
    ASSERT_TRUE(after);
    EXPECT_EQ(after->eventNotes.value(QStringLiteral("E")), other);
    EXPECT_EQ(after->notes().size(), 2);
    // `#only` disappears if `a.md` was the owner and stays if it was `c.md`; the comparison with a
    // fresh build covers both.
    EXPECT_EQ(contentsOf(*after), contentsOf(freshBuild()));
}

TEST_F(VaultUpdate, OtherFilesChangeNothingAndDottedPathsFindTheirNote)
{
    v.write(QStringLiteral("Sub/a.md"), "#one\n");
    v.write(QStringLiteral("Sub/image.png"), "png");
    const Vault vault(v.root());
    const VaultIndex before = vault.buildIndex();

    // An image, a folder and a path with no file behind it may all be named as changed; none of
    // them alters the index or makes the update fail.
    auto index = vault.buildIndex({ v.path(QStringLiteral("Sub/image.png")), v.path(QStringLiteral("Sub")),
        v.path(QStringLiteral("gone.md")) });
    ASSERT_TRUE(index);
    EXPECT_EQ(*index, before);
    // An empty set still gives the cached index. A result without a value would be unequal to
    // `before` and fail here.
    EXPECT_EQ(vault.buildIndex(QSet<QString> {}), before);

    v.write(QStringLiteral("Sub/a.md"), "#two\n");
    // The path has to be cleaned before the note is looked up; taken as it is, it could add
    // `Sub/a.md` a second time.
    index = vault.buildIndex({ v.root() + QStringLiteral("/Sub/../Sub/./a.md") });
    ASSERT_TRUE(index);
    EXPECT_EQ(index->notes().size(), 1);
    EXPECT_EQ(index->hashtags, (QHash<QString, int> { { "#two", 1 } }));
}

// Random edits, deletions, renames and new notes, each followed by either update; after every step
// the index must hold what a fresh build finds.
TEST_F(VaultUpdate, PatchedIndexEqualsAFreshBuildAfterRandomChanges)
{
    // The fixed seed repeats the same changes with one standard library, so the step named in a
    // failure can be reached again.
    std::mt19937 rng(20260713);
    // Gives a number from 0 to n - 1, so `n` has to be at least 1.
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    // Writes one to five random lines. Tags, mentions, links and event keys each have only three
    // variants, so that notes often share them and counts and owners change as notes come and go.
    auto content = [&] {
        QByteArray text;
        if (pick(4) == 0)
            text += "---\naufgaben: nein\n---\n";
        const int lines = 1 + pick(5);
        for (int i = 0; i < lines; ++i) {
            switch (pick(5)) {
            case 0:
                text += "- [ ] Task " + QByteArray::number(pick(9)) + " >2026-07-1"
                    + QByteArray::number(pick(9)) + "\n";
                break;
            case 1:
                text += "@p" + QByteArray::number(pick(3)) + " and #t" + QByteArray::number(pick(3)) + "\n";
                break;
            case 2:
                text += "<!-- evtnote:K" + QByteArray::number(pick(3)) + " -->\n";
                break;
            case 3:
                text += "[[Link" + QByteArray::number(pick(3)) + "]]\n";
                break;
            default:
                text += "plain words\n";
                break;
            }
        }
        return text;
    };
    QStringList notes;
    for (int i = 0; i < 12; ++i) {
        notes.append(QStringLiteral("n%1.md").arg(i));
        v.write(notes.last(), content());
    }
    const Vault vault(v.root());
    vault.buildIndex();

    int created = 0;
    for (int step = 0; step < 60; ++step) {
        // Has to name each path touched in this step, since an update reads nothing else.
        QSet<QString> changed;
        // With no note left the only possible step is to create one; the others pick from the
        // list, which must not be empty.
        const int what = notes.isEmpty() ? 3 : pick(4);
        if (what == 0) {
            const QString n = notes[pick(int(notes.size()))];
            v.write(n, content());
            changed.insert(v.path(n));
        } else if (what == 1) {
            const QString n = notes.takeAt(pick(int(notes.size())));
            v.remove(n);
            changed.insert(v.path(n));
        } else if (what == 2) {
            const qsizetype i = pick(int(notes.size()));
            // `created` also counts the new notes and never goes back, so no name is used twice
            // and a rename cannot hit an existing file.
            const QString to = QStringLiteral("%1/r%2.md").arg(pick(2) ? "Sub" : "Archiv").arg(++created);
            v.rename(notes[i], to);
            // The old path has to be recorded before `notes[i]` takes the new name.
            changed.insert(v.path(notes[i]));
            changed.insert(v.path(to));
            notes[i] = to;
        } else {
            notes.append(QStringLiteral("c%1.md").arg(++created));
            v.write(notes.last(), content());
            changed.insert(v.path(notes.last()));
        }
        SCOPED_TRACE(step);
        const VaultIndex expected = freshBuild();
        // Patches and full builds alternate at random over the same cache, so each kind also has
        // to work on what the other left behind.
        if (pick(2) == 0) {
            const auto updated = vault.buildIndex(changed);
            ASSERT_TRUE(updated);
            EXPECT_EQ(contentsOf(*updated), contentsOf(expected));
            expectOwnersCarryTheirKeys(*updated);
            expectListsFollowTheOrder(*updated);
        } else {
            const VaultIndex built = vault.buildIndex();
            EXPECT_EQ(contentsOf(built), contentsOf(expected));
            // A full build must match in order as well, even when earlier patches had moved notes
            // to the end.
            EXPECT_EQ(built.notes(), expected.notes());
            EXPECT_EQ(built.tasks(), expected.tasks());
            expectOwnersCarryTheirKeys(built);
        }
    }
}
