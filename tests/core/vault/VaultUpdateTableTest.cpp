/*
 * Checks that updating an index for a few changed paths gives what a full build gives. Each row of
 * the table edits the same four-note vault on disk and names the paths it touched; the test hands
 * those to buildIndex() and compares the outcome with freshBuild(). It then checks the cache's
 * path map, the index handed out earlier, and a snapshot built with a memo against one built
 * without. The order matters: the first snapshot has to fill the cache and the memo before the
 * row's change is applied.
 */
#include "core/vault/Vault.h"

#include "VaultTestSupport.h"
#include "core/appstate/IndexSnapshot.h"
#include "core/appstate/IndexSnapshotMemo.h"
#include "core/vault/VaultFileCache.h"

#include <gtest/gtest.h>

#include <functional>

using namespace mirvo;
using mirvo::test::contentsOf;
using mirvo::test::TestVault;

namespace {

// One row of the table. apply changes only the disk; the update learns of it through changed
// alone, so a rename has to list both the old and the new path.
struct Change
{
    const char *name;
    std::function<void(TestVault &)> apply;
    QStringList changed; // relative paths handed to the update
};

void PrintTo(const Change &c, std::ostream *os)
{
    *os << c.name;
}

// A fixed day keeps the date-dependent lists the same on every run: A1 carries this date, and B1
// one twelve days earlier.
const QString kToday = QStringLiteral("2026-07-13");

// A few notes sharing tags and event keys, so that a change moves counts and owners between them.
void writeVault(TestVault &v)
{
    // a.md and b.md both hold #shared and the key E, and a.md and Sub/c.md both hold @anna, so
    // changing one note must leave the other's share in place. #solo stands in one note only, so
    // it can vanish altogether.
    v.write(QStringLiteral("a.md"), "- [ ] A1 >2026-07-13 #shared\n- [x] A2 @anna\n<!-- evtnote:E -->\n");
    v.write(QStringLiteral("b.md"), "Text #shared [[a]]\n- [ ] B1 >2026-07-01\n<!-- evtnote:E -->\n");
    v.write(QStringLiteral("Sub/c.md"), "---\nemoji: x\n---\n- [ ] C1 <!-- evt:X1 -->\n@anna #solo\n");
    v.write(QStringLiteral("d.md"), "Nur Text\n");
}

class OneFileUpdate : public mirvo::test::IndexTest, public testing::WithParamInterface<Change>
{
};

} // namespace

TEST_P(OneFileUpdate, GivesWhatAFullBuildGives)
{
    writeVault(v);
    const Vault vault(v.root());
    IndexSnapshotMemo memo;
    // Has to come first: it fills the cache that the next line reads and the memo that the later
    // snapshot builds on.
    const IndexSnapshot first = IndexSnapshot::build({ vault }, kToday, std::nullopt, &memo);
    const VaultIndex before = *VaultFileCache::snapshot(v.root()).index;
    // Built from an emptied cache while the disk is still unchanged, as the yardstick for whether
    // the update alters the index held in before.
    const VaultIndex beforeCopy = freshBuild();

    GetParam().apply(v);
    QSet<QString> changed;
    for (const QString &relative : GetParam().changed)
        changed.insert(v.path(relative));
    const auto updated = vault.buildIndex(changed);
    ASSERT_TRUE(updated);
    // Comes after the change, so it reads the new files. It also puts the cache back, so the
    // positions checked further down are those the update left.
    const VaultIndex expected = freshBuild();
    EXPECT_EQ(contentsOf(*updated), contentsOf(expected));
    // Each note with the same tasks in the same order as a fresh build gives it.
    QHash<QString, NoteEntry> fresh;
    for (const NoteEntryPtr &e : expected.entries)
        fresh.insert(e->note.url, *e);
    // Equal sizes together with the lookups below rule out a missing note as well as a leftover
    // one.
    ASSERT_EQ(updated->entries.size(), fresh.size());
    for (const NoteEntryPtr &e : updated->entries) {
        ASSERT_TRUE(fresh.contains(e->note.url));
        EXPECT_EQ(*e, fresh.value(e->note.url)) << e->note.url.toStdString();
    }

    // The path map names each note at its place, and no other path.
    const auto cache = VaultFileCache::snapshot(v.root());
    // With equal sizes and a hit for each entry, no stale path can remain, such as a.md after
    // RenameNote. The default of -1 matches no index, so a missing path fails.
    ASSERT_EQ(cache.positions.size(), updated->entries.size());
    for (qsizetype i = 0; i < updated->entries.size(); ++i)
        EXPECT_EQ(cache.positions.value(updated->entries.at(i)->note.url, -1), i);

    // The result handed out before is untouched by the update that followed it.
    EXPECT_EQ(contentsOf(before), contentsOf(beforeCopy));
    EXPECT_EQ(before.notes(), beforeCopy.notes());
    EXPECT_EQ(before.tasks(), beforeCopy.tasks());

    // A snapshot that takes over the unchanged lists of the last one equals one built afresh.
    const IndexSnapshot next = IndexSnapshot::build({ vault }, kToday, QSet<QString> {}, &memo);
    // Without a memo nothing can be taken over from the first snapshot, which makes this the
    // reference. Both calls pass an empty set because the cache already holds the update.
    const IndexSnapshot plain = IndexSnapshot::build({ vault }, kToday, QSet<QString> {});
    EXPECT_EQ(next.tasks, plain.tasks);
    EXPECT_EQ(next.notesOver(first.notes), plain.notes);
    EXPECT_EQ(next.emojis, plain.emojis);
    EXPECT_EQ(next.muted, plain.muted);
    EXPECT_EQ(next.tagFiles, plain.tagFiles);
    EXPECT_EQ(next.mentionTags, plain.mentionTags);
    EXPECT_EQ(next.hashTags, plain.hashTags);
    EXPECT_EQ(next.eventNotes, plain.eventNotes);
    EXPECT_EQ(next.tracked, plain.tracked);
    EXPECT_EQ(next.today, plain.today);
    EXPECT_EQ(next.overdue, plain.overdue);
    EXPECT_EQ(next.inbox, plain.inbox);
    EXPECT_EQ(next.open, plain.open);
    // The first snapshot must still have its four notes, even where AddNote made five or
    // RemoveNote left three.
    EXPECT_EQ(first.notes.size(), 4);
}

// The last argument turns each row's name into part of the test's name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Changes, OneFileUpdate,
    testing::Values(
        Change { "EditProse", [](TestVault &v) { v.write(QStringLiteral("d.md"), "Nur Text, mehr davon\n"); },
            { "d.md" } },
        Change { "AddNote", [](TestVault &v) { v.write(QStringLiteral("e.md"), "- [ ] E1 #shared\n"); },
            { "e.md" } },
        Change { "RemoveNote", [](TestVault &v) { v.remove(QStringLiteral("a.md")); }, { "a.md" } },
        Change { "RenameNote", [](TestVault &v) { v.rename(QStringLiteral("a.md"), QStringLiteral("z.md")); },
            { "a.md", "z.md" } },
        Change { "RenameIntoFolder",
            [](TestVault &v) { v.rename(QStringLiteral("Sub/c.md"), QStringLiteral("Neu/c.md")); },
            { "Sub/c.md", "Neu/c.md" } },
        Change { "TagAdded", [](TestVault &v) { v.write(QStringLiteral("d.md"), "Nur Text #neu @bert\n"); },
            { "d.md" } },
        Change { "TagRemoved",
            [](TestVault &v) {
                // Takes out the only #solo, while @anna still stands in a.md.
                v.write(QStringLiteral("Sub/c.md"), "---\nemoji: x\n---\n- [ ] C1 <!-- evt:X1 -->\n");
            },
            { "Sub/c.md" } },
        Change { "TaskAdded",
            [](TestVault &v) {
                v.write(QStringLiteral("b.md"),
                    "Text #shared [[a]]\n- [ ] B1 >2026-07-01\n- [ ] B2\n<!-- evtnote:E -->\n");
            },
            { "b.md" } },
        Change { "TaskRemoved",
            [](TestVault &v) { v.write(QStringLiteral("a.md"), "- [x] A2 @anna\n<!-- evtnote:E -->\n"); },
            { "a.md" } },
        Change { "OwnerLosesEventKey",
            [](TestVault &v) {
                // The key E is still in b.md, so it must outlive its removal here.
                v.write(QStringLiteral("a.md"), "- [ ] A1 >2026-07-13 #shared\n- [x] A2 @anna\n");
            },
            { "a.md" } },
        Change { "TasksSwitchedOff",
            [](TestVault &v) {
                v.write(
                    QStringLiteral("b.md"), "---\naufgaben: nein\n---\nText #shared\n- [ ] B1 >2026-07-01\n");
            },
            { "b.md" } }),
    [](const testing::TestParamInfo<Change> &row) { return std::string(row.param.name); });
