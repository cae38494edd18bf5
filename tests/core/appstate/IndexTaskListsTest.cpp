#include "core/appstate/IndexTaskLists.h"

#include "core/tasks/TaskParser.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mirvo;

namespace {

// A note of the vault below with the given task lines; "#fm" stands for the note's frontmatter
// task, which makes it a task note.
NoteEntryPtr note(const QString &name, const QStringList &lines)
{
    auto entry = std::make_shared<NoteEntry>();
    entry->note.url = QStringLiteral("/v/") + name + QStringLiteral(".md");
    entry->note.name = name;
    QList<VaultTask> tasks;
    int lineIndex = 0;
    for (const QString &line : lines) {
        if (line == u"#fm") {
            VaultTask t;
            t.file = entry->note.url;
            t.lineIndex = -1;
            t.source = VaultTask::Source::frontmatter;
            t.title = name;
            tasks.append(t);
        } else if (auto t = TaskParser::parse(line, entry->note.url, lineIndex)) {
            tasks.append(*t);
        }
        ++lineIndex;
    }
    entry->tasks = NoteTasks(tasks);
    return entry;
}

const QString kToday = QStringLiteral("2026-07-13");

QList<NoteEntryPtr> vault()
{
    return {
        note("A",
            { "- [ ] heute >2026-07-13", "- [x] erledigt", "- [ ] [[Projekt]]",
                "- [ ] früher <!-- evt:E1 -->" }),
        note("B", { "- [/] überfällig >2026-07-01 <!-- evt:E1 -->", "- [ ] ohne Datum" }),
        note("Projekt", { "#fm" }),
        note("C", { "- [ ] später >2026-08-01" }),
        note("D", {}),
    };
}

struct PatchRow
{
    const char *name;
    // The notes that change, by place, with their task lines now.
    QList<std::pair<qsizetype, QStringList>> changes;
    bool patchable = true; // false: the change reaches other notes' tasks; the lists are built anew
};

class IndexTaskListsPatch : public testing::TestWithParam<PatchRow>
{
};

void expectSame(const IndexTaskLists &got, const IndexTaskLists &want)
{
    EXPECT_EQ(got.all, want.all);
    EXPECT_EQ(got.open, want.open);
    EXPECT_EQ(got.inbox, want.inbox);
    EXPECT_EQ(got.today, want.today);
    EXPECT_EQ(got.overdue, want.overdue);
    EXPECT_EQ(got.tracked, want.tracked);
    EXPECT_EQ(got.taskNotes, want.taskNotes);
}

} // namespace

// Sorting only the changed notes' tasks again must give the lists that sorting every task gives.
TEST_P(IndexTaskListsPatch, EqualsTheListsBuiltAnew)
{
    const QList<NoteEntryPtr> before = vault();
    const IndexTaskLists last = IndexTaskLists::of(before, kToday);
    QList<NoteEntryPtr> after = before;
    QList<qsizetype> changed;
    for (const auto &[at, lines] : GetParam().changes) {
        after[at] = note(before.at(at)->note.name, lines);
        changed.append(at);
    }
    const auto patched = IndexTaskLists::patched(last, before, after, changed, kToday);
    ASSERT_EQ(patched.has_value(), GetParam().patchable);
    if (patched)
        expectSame(*patched, IndexTaskLists::of(after, kToday));
}

INSTANTIATE_TEST_SUITE_P(Changes, IndexTaskListsPatch,
    testing::Values(PatchRow { "taskDone",
                        { { 1, { "- [x] überfällig >2026-07-01 <!-- evt:E1 -->", "- [ ] ohne Datum" } } } },
        PatchRow { "dateMovedToToday", { { 3, { "- [ ] später >2026-07-13" } } } },
        PatchRow { "taskAddedToANoteWithout", { { 4, { "- [ ] neu <!-- evt:E2 -->" } } } },
        PatchRow { "everyTaskGone", { { 0, {} } } },
        PatchRow { "lineNoLongerRepeatsTheTaskNote",
            { { 0,
                { "- [ ] heute >2026-07-13", "- [x] erledigt", "- [ ] [[Projekt]] und mehr",
                    "- [ ] früher <!-- evt:E1 -->" } } } },
        // B carried E1 last; without it there, the earlier carrier A has it again.
        PatchRow {
            "lastCarrierLetsGoOfAnEvent", { { 1, { "- [/] überfällig >2026-07-01", "- [ ] ohne Datum" } } } },
        PatchRow { "earlierCarrierMovesItsEvent",
            { { 0, { "- [ ] früher <!-- evt:E1 -->", "- [ ] heute >2026-07-13" } } } },
        PatchRow { "laterNoteTakesAnEvent", { { 3, { "- [ ] später >2026-08-01 <!-- evt:E1 -->" } } } },
        PatchRow { "twoNotesAtOnce",
            { { 0, { "- [-] heute >2026-07-13" } }, { 3, { "- [ ] eins", "- [ ] zwei >2026-07-12" } } } },
        PatchRow { "taskNoteGone", { { 2, {} } }, false },
        PatchRow { "newTaskNote", { { 4, { "#fm" } } }, false }),
    [](const testing::TestParamInfo<PatchRow> &row) { return std::string(row.param.name); });
