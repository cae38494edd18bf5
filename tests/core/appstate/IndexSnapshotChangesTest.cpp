/*
 * Checks that an index build which reuses the previous one publishes the same result as a build
 * from scratch, and that it names the right notes as changed. Each change row writes two notes to
 * a temporary vault, builds, alters the vault, then builds again with the same memo and the list
 * of touched files. A third build without a memo supplies the expected lists. A second test builds
 * once under a given default locale and checks the order of the note names. Both clear the shared
 * file cache first.
 */
#include "core/appstate/IndexSnapshot.h"
#include "core/appstate/IndexSnapshotMemo.h"
#include "core/vault/VaultFileCache.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// What a build tells the readers of tasks about the notes whose tasks changed since the build
// before it: the automatic blocking looks at these notes only.
struct ChangeRow
{
    const char *name;
    void (*change)(const QDir &vault);
    QStringList touched; // the files the second build is told about
    // An empty list is a different answer from none: it says that the comparison was made and no
    // task changed.
    std::optional<QStringList> changed; // none: any task may have changed
};

void put(const QDir &vault, const QString &name, const QByteArray &text)
{
    mirvo::test::writeFile(vault.filePath(name), text);
}

// One task with a date and time, one without. The rows for A.md rewrite its first line or append
// after the final line break, so both tasks keep their line positions.
const QByteArray kPlan = "- [ ] Call >2026-07-13 15:00-16:00\n- [ ] Write\n";

class IndexSnapshotChanges : public testing::TestWithParam<ChangeRow>
{
};

TEST_P(IndexSnapshotChanges, NameTheNotesWhoseTasksChanged)
{
    const ChangeRow &row = GetParam();
    VaultFileCache::clearForTesting();
    QTemporaryDir dir;
    const QDir vault(dir.path());
    put(vault, "A.md", kPlan);
    put(vault, "B.md", "#thema\n- [ ] Other\n");
    const QList<Vault> roots { Vault(dir.path()) };
    // Carries what the first build learned into the second. The build used for comparison gets no
    // memo.
    IndexSnapshotMemo memo;
    const IndexSnapshot first = IndexSnapshot::build(roots, "2026-07-13", std::nullopt, &memo);
    EXPECT_FALSE(first.changedTasks) << "nothing to compare with: every task is new";

    row.change(vault);
    // The rows give bare file names, while the build is told full paths.
    QSet<QString> touched;
    for (const QString &name : row.touched)
        touched.insert(vault.filePath(name));
    const IndexSnapshot second = IndexSnapshot::build(roots, "2026-07-13", touched, &memo);
    // Whatever the build carried over from the one before, it publishes what a build from scratch
    // publishes.
    const IndexSnapshot anew = IndexSnapshot::build(roots, "2026-07-13", std::nullopt);
    // The pairs hold pointers, so the lists are not copied just to be compared.
    for (const auto &[got, want] : { std::pair { &second.tasks, &anew.tasks },
             std::pair { &second.open, &anew.open }, std::pair { &second.inbox, &anew.inbox },
             std::pair { &second.today, &anew.today }, std::pair { &second.overdue, &anew.overdue } })
        EXPECT_EQ(got->toList(), want->toList());
    EXPECT_EQ(second.tracked, anew.tracked);
    EXPECT_EQ(second.notesOver(first.notes), anew.notes);
    // With no expected list, the optional itself must be empty; a map without entries would not
    // do.
    if (!row.changed) {
        EXPECT_FALSE(second.changedTasks);
        return;
    }
    ASSERT_TRUE(second.changedTasks);
    // Collected and sorted, so the check does not depend on the order in which the map yields its
    // keys.
    QStringList names;
    for (auto it = second.changedTasks->cbegin(); it != second.changedTasks->cend(); ++it) {
        names.append(QFileInfo(it.key()).fileName());
        // Each note with the tasks it has now.
        QList<VaultTask> now;
        // A note that is gone has no tasks here, so after the rename B.md must be listed with an
        // empty list and C.md with the task it now holds.
        for (const VaultTask &t : second.tasks)
            if (t.file == it.key())
                now.append(t);
        EXPECT_EQ(it.value(), now) << qPrintable(it.key());
    }
    names.sort();
    EXPECT_EQ(names, *row.changed);
}

// The tag row changes the note but not its tasks, hence the empty list. A rename touches both
// names and yields both, whereas a plain removal leaves open which tasks changed.
INSTANTIATE_TEST_SUITE_P(Rows, IndexSnapshotChanges,
    testing::Values(ChangeRow { "ATagAdded", [](const QDir &v) { put(v, "A.md", kPlan + "#neu\n"); },
                        { "A.md" }, QStringList {} },
        ChangeRow { "ATimeChanged",
            [](const QDir &v) { put(v, "A.md", "- [ ] Call >2026-07-13 17:00-18:00\n- [ ] Write\n"); },
            { "A.md" }, QStringList { "A.md" } },
        ChangeRow { "ATaskDone",
            [](const QDir &v) { put(v, "A.md", "- [x] Call >2026-07-13 15:00-16:00\n- [ ] Write\n"); },
            { "A.md" }, QStringList { "A.md" } },
        ChangeRow { "ATaskAddedInAnotherNote",
            [](const QDir &v) { put(v, "B.md", "#thema\n- [ ] Other\n- [ ] New >2026-07-14 9:00\n"); },
            { "B.md" }, QStringList { "B.md" } },
        ChangeRow { "ANoteRenamed",
            [](const QDir &v) { QFile::rename(v.filePath("B.md"), v.filePath("C.md")); }, { "B.md", "C.md" },
            QStringList { "B.md", "C.md" } },
        ChangeRow { "ANoteRemoved", [](const QDir &v) { QFile::remove(v.filePath("B.md")); }, { "B.md" },
            std::nullopt }),
    [](const testing::TestParamInfo<ChangeRow> &row) { return std::string(row.param.name); });

// The published notes stand in the order of their names, case set aside, as the language of the
// program sorts them (the C locale: by code point).
struct NameOrderRow
{
    const char *name;
    QLocale locale;
    QStringList order;
};

class IndexSnapshotNameOrder : public testing::TestWithParam<NameOrderRow>
{
};

// The default locale belongs to the whole process. A default-constructed QLocale takes the current
// one, which is put back right after the build, before a check can fail.
TEST_P(IndexSnapshotNameOrder, NotesBySortedName)
{
    const NameOrderRow &row = GetParam();
    const QLocale before;
    QLocale::setDefault(row.locale);
    VaultFileCache::clearForTesting();
    QTemporaryDir dir;
    const QDir vault(dir.path());
    for (const char *name : { "zebra", "Birne", "Äpfel", "apfel", "9 Tage", "10 Tage" })
        put(vault, QString::fromUtf8(name) + ".md", "text\n");
    const IndexSnapshot s = IndexSnapshot::build({ Vault(dir.path()) }, "2026-07-13", std::nullopt);
    QLocale::setDefault(before);
    QStringList names;
    for (const NoteMeta &note : s.notes)
        names.append(note.name);
    EXPECT_EQ(names, row.order);
}

// Digits are compared as characters, so "10 Tage" precedes "9 Tage". With case set aside "Birne"
// falls between "apfel" and "zebra" in all three rows. Only "Äpfel" moves: by code point Ä
// (U+00C4) comes after z (U+007A).
INSTANTIATE_TEST_SUITE_P(Rows, IndexSnapshotNameOrder,
    testing::Values(NameOrderRow { "German", QLocale(QLocale::German, QLocale::Germany),
                        { "10 Tage", "9 Tage", "apfel", "Äpfel", "Birne", "zebra" } },
        NameOrderRow { "English", QLocale(QLocale::English, QLocale::UnitedStates),
            { "10 Tage", "9 Tage", "apfel", "Äpfel", "Birne", "zebra" } },
        NameOrderRow {
            "CodePoints", QLocale::c(), { "10 Tage", "9 Tage", "apfel", "Birne", "zebra", "Äpfel" } }),
    [](const testing::TestParamInfo<NameOrderRow> &row) { return std::string(row.param.name); });

} // namespace
