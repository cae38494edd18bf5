/*
 * Checks a compact store of a note's tasks against the plain list of tasks it was made from. One
 * group of tests packs finished tasks and reads them back, as whole tasks and field by field.
 * Another fills a store line by line through the builder and expects the same store as from the
 * parsed tasks. Between the two, tests change tasks taken from a store or destroy the store, to
 * show that neither disturbs the other.
 */
#include "core/tasks/NoteTasks.h"

#include "core/tasks/TaskParser.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mirvo;

namespace {

const QString kFile = QStringLiteral("/v/Notiz.md");

// A line that does not parse is reported with its text and gives a default task, so building the
// test values does not crash.
VaultTask parsed(const QString &line, int lineIndex = 0, const QString &file = kFile)
{
    auto task = TaskParser::parse(line, file, lineIndex);
    EXPECT_TRUE(task) << line.toStdString();
    return task.value_or(VaultTask {});
}

// A task that stands for the whole note: it comes from the frontmatter, so its line index is -1
// and it has no raw line.
VaultTask taskNote()
{
    VaultTask t;
    t.file = kFile;
    t.lineIndex = -1;
    t.source = VaultTask::Source::frontmatter;
    t.status = TaskStatus::inProgress;
    t.priority = TaskPriority::highest;
    t.title = QStringLiteral("Steuererklärung");
    t.date = QStringLiteral("2026-05-31");
    return t;
}

// A task note whose event id and start are there but empty.
VaultTask emptyButPresent()
{
    VaultTask t = taskNote();
    // Assigning QString() fills the optional with an empty text. A store that noted only the
    // text's length could not tell this from an absent value.
    t.eventID = QString();
    t.start = QString();
    return t;
}

// Every string of the task ends in '\0', as each QString's characters do.
void expectTerminated(const VaultTask &t)
{
    // Looks at the unit just behind the last character, where code that takes a zero-terminated
    // string stops reading.
    for (const QString *s : { &t.file, &t.rawLine, &t.indent, &t.title })
        EXPECT_EQ(s->utf16()[s->size()], 0u) << s->toStdString();
    for (const auto *s : { &t.date, &t.start, &t.end, &t.eventID }) {
        // An absent text has no characters to look at.
        if (*s) {
            EXPECT_EQ((*s)->utf16()[(*s)->size()], 0u) << (*s)->toStdString();
        }
    }
}

// A task built by hand whose texts the line does not hold, or holds in a form UTF-8 cannot carry.
VaultTask byHand(const QString &line, const QString &title, const QString &date)
{
    VaultTask t;
    t.file = kFile;
    t.lineIndex = 3;
    t.rawLine = line;
    t.title = title;
    t.date = date;
    return t;
}

struct StoreCase
{
    const char *name;
    QList<VaultTask> tasks;
};

class NoteTasksRoundTrip : public testing::TestWithParam<StoreCase>
{
};

} // namespace

TEST_P(NoteTasksRoundTrip, ReadsBackEveryField)
{
    const QList<VaultTask> &tasks = GetParam().tasks;
    const NoteTasks store(tasks);
    // Has to stop the test on failure, since the loop below takes the expected task at the same
    // position from the list.
    ASSERT_EQ(store.size(), tasks.size());
    EXPECT_EQ(store.isEmpty(), tasks.isEmpty());
    EXPECT_EQ(store.toList(), tasks);
    qsizetype i = 0;
    for (const VaultTask &t : store) {
        const VaultTask &want = tasks.at(i++);
        EXPECT_EQ(t, want);
        // Field by field as well: the comparison of whole tasks would not show which one differs,
        // and it does not tell an absent value from an empty one.
        EXPECT_EQ(t.file, want.file);
        EXPECT_EQ(t.lineIndex, want.lineIndex);
        EXPECT_EQ(t.rawLine, want.rawLine);
        EXPECT_EQ(t.indent, want.indent);
        EXPECT_EQ(t.title, want.title);
        EXPECT_EQ(t.date, want.date);
        EXPECT_EQ(t.start, want.start);
        EXPECT_EQ(t.end, want.end);
        EXPECT_EQ(t.eventID, want.eventID);
        EXPECT_EQ(t.status, want.status);
        EXPECT_EQ(t.priority, want.priority);
        EXPECT_EQ(t.source, want.source);
        expectTerminated(t);
    }
    // The iterator must have gone over as many tasks as were put in, no fewer.
    EXPECT_EQ(i, tasks.size());
    // Two stores built separately from the same tasks are equal, so equality goes by content and
    // not by identity.
    EXPECT_EQ(NoteTasks(tasks), store);

    // The single fields, read without building the task, say what the whole task says.
    for (i = 0; i < tasks.size(); ++i) {
        const VaultTask &want = tasks.at(i);
        EXPECT_EQ(store.status(i), want.status);
        EXPECT_EQ(store.isOpen(i), want.isOpen());
        EXPECT_EQ(store.source(i), want.source);
        EXPECT_EQ(store.file(i), want.file);
        EXPECT_EQ(store.title(i), want.title);
        EXPECT_EQ(store.titleStartsWith(i, QLatin1StringView("[[")), want.title.startsWith(u"[["));
        EXPECT_EQ(store.eventID(i), want.eventID);
        EXPECT_EQ(store.hasEventID(i), want.eventID.has_value());
        // Stops on failure because the comparison below presumes that the store has a date for
        // this task.
        ASSERT_EQ(store.hasDate(i), want.date.has_value());
        if (want.date) {
            // The fixed days lie on different sides of the dates in the table, and the task's own
            // date adds the equal case.
            for (const QString &day : { QStringLiteral("2026-01-02"), QStringLiteral("2026-05-31"),
                     QStringLiteral("2026-07-13"), *want.date }) {
                const int got = store.compareDate(i, day);
                const int expected = want.date->compare(day);
                // Compares signs and not values, as QString::compare promises no more than less,
                // equal or greater.
                EXPECT_EQ(got < 0, expected < 0) << day.toStdString();
                EXPECT_EQ(got == 0, expected == 0) << day.toStdString();
            }
        }
    }
}

// The rows aim at what packing could lose: a title of 100,000 letters, characters of two UTF-16
// units, half surrogate pairs that UTF-8 cannot carry, and a leading U+FEFF that a UTF-8 decoder
// may drop. Others have a title that does not occur in the line, or two tasks from different
// files. Where an ordinary task follows an odd one, it shows that the odd one did not shift the
// texts after it.
INSTANTIATE_TEST_SUITE_P(Stores, NoteTasksRoundTrip,
    testing::Values(StoreCase { "empty", {} },
        StoreCase { "plain", { parsed(QStringLiteral("- [ ] Milch kaufen")) } },
        StoreCase { "everyToken",
            { parsed(
                QStringLiteral("  - [/] Angebot >2026-07-13 9:00-10:30 !hoch <!-- evt:EV1 --> Rest"), 4) } },
        StoreCase { "nonBmp",
            { parsed(QStringLiteral("- [x] \U0001F680 Start \U0001F53C >2026-01-02")),
                parsed(QStringLiteral("\t* [ ] \U0001D11E Noten \u00e4\u00f6\u00fc"), 1) } },
        StoreCase { "long",
            { parsed(QStringLiteral("- [ ] ") + QString(100000, u'w') + QStringLiteral(" >2026-03-04"), 7),
                parsed(QStringLiteral("- [-] kurz"), 8) } },
        StoreCase { "linkFirst",
            { parsed(QStringLiteral("- [ ] [[Projekt|Übersicht]] dazu >2026-03-01")),
                parsed(QStringLiteral("- [>] [[Projekt]]"), 1) } },
        StoreCase { "taskNoteAndLines", { taskNote(), parsed(QStringLiteral("- [ ] danach"), 5) } },
        StoreCase { "emptyButPresent", { emptyButPresent() } },
        StoreCase { "titleIsTheLineEnd",
            { parsed(QStringLiteral("- [ ] Ende")), parsed(QStringLiteral("- [ ] Ende"), 1) } },
        StoreCase { "loneSurrogates",
            { byHand(QStringLiteral("- [ ] a") + QChar(0xD800) + QStringLiteral(" z"),
                  QStringLiteral("a") + QChar(0xD800), QStringLiteral("x") + QChar(0xDC00)),
                parsed(QStringLiteral("- [ ] danach \u00e4"), 4) } },
        StoreCase { "byteOrderMarkFirst",
            { byHand(QStringLiteral("\uFEFF- [ ] Anfang"), QStringLiteral("\uFEFFAnfang"),
                QStringLiteral("\uFEFF")) } },
        StoreCase { "textsBesideTheLine",
            { byHand(QStringLiteral("- [ ] Zeile"), QStringLiteral("ganz anders \u00df"),
                QStringLiteral("2026-02-03")) } },
        StoreCase { "otherFile",
            { parsed(QStringLiteral("- [ ] hier")),
                parsed(QStringLiteral("- [ ] dort"), 1, QStringLiteral("/v/Andere.md")) } }),
    [](const testing::TestParamInfo<StoreCase> &row) { return std::string(row.param.name); });

TEST(NoteTasks, ATaskOutlivesItsStore)
{
    // Held by a pointer so that the store can be destroyed in the middle of the test while the
    // tasks live on.
    auto store = std::make_unique<NoteTasks>(
        QList<VaultTask> { parsed(QStringLiteral("- [ ] erste >2026-01-01 <!-- evt:A -->")),
            parsed(QStringLiteral("- [ ] zweite"), 1) });
    VaultTask first = store->at(0);
    const VaultTask second = store->at(1);
    store.reset();
    EXPECT_EQ(first.title, QStringLiteral("erste"));
    EXPECT_EQ(first.eventID, QStringLiteral("A"));
    EXPECT_EQ(second.rawLine, QStringLiteral("- [ ] zweite"));
    // The texts still share one buffer: a change to one of them must not reach the others.
    first.title.append(QStringLiteral(" und mehr"));
    // Writing through the index has to give this text its own characters first. Otherwise the star
    // could turn up in another text taken from the same buffer.
    first.rawLine[0] = u'*';
    EXPECT_EQ(first.title, QStringLiteral("erste und mehr"));
    EXPECT_EQ(second.title, QStringLiteral("zweite"));
    EXPECT_EQ(second.rawLine, QStringLiteral("- [ ] zweite"));
    // The date belongs to the changed task itself and must survive the changes to its title and
    // line.
    EXPECT_EQ(first.date, QStringLiteral("2026-01-01"));
}

TEST(NoteTasks, AChangedTaskLeavesTheStoreAsItWas)
{
    const NoteTasks store(QList<VaultTask> { parsed(QStringLiteral("- [ ] bleibt")) });
    VaultTask t = store.at(0);
    // Replaces one letter by another, so the length stays the same and no growth would force a new
    // buffer.
    t.title.replace(0, 1, QStringLiteral("B"));
    // Shortening and then appending, "- [ ] bleibt" to "- [ ] blei" to "- [ ] bleixyz", would
    // overwrite the letters behind the cut if the text were changed in place.
    t.rawLine.chop(2);
    t.rawLine.append(QStringLiteral("xyz"));
    // Reads the task from the store a second time, since the changed copy says nothing about what
    // the store holds.
    EXPECT_EQ(store.at(0).title, QStringLiteral("bleibt"));
    EXPECT_EQ(store.at(0).rawLine, QStringLiteral("- [ ] bleibt"));
    expectTerminated(store.at(0));
}

namespace {

struct LinesCase
{
    const char *name;
    QStringList lines;
};

class NoteTasksFromLines : public testing::TestWithParam<LinesCase>
{
};

} // namespace

// The index packs each line as the grammar reads it, with one builder and one scratch text for all
// lines: the store must be the one the parsed tasks make, whatever the earlier lines left behind.
TEST_P(NoteTasksFromLines, EqualsTheStoreOfTheParsedTasks)
{
    // Builder and scratch text are shared by all lines on purpose, so that anything left over from
    // an earlier line shows up as a difference.
    NoteTasks::Builder builder;
    QString scratch;
    // A note before, whose tasks are taken: none of them may reach the next store.
    builder.start(QStringLiteral("/v/Vorher.md"));
    TaskLineParts parts;
    // This line carries a priority, a date and a title, so a leftover from any of them would be
    // noticed in the next store.
    ASSERT_TRUE(TaskParser::parseParts(u"- [ ] vorher !hoch >2026-09-09 lang", parts, scratch));
    builder.add(u"- [ ] vorher !hoch >2026-09-09 lang", 0, parts);
    EXPECT_EQ(builder.take().size(), 1);

    builder.start(kFile);
    QList<VaultTask> want;
    int lineIndex = 0;
    for (const QString &line : GetParam().lines) {
        // Each line is read in two ways: as a whole task for the expected list, and as parts for
        // the builder. Both must agree on whether it is a task at all.
        const auto task = TaskParser::parse(line, kFile, lineIndex);
        ASSERT_EQ(TaskParser::parseParts(line, parts, scratch), task.has_value()) << line.toStdString();
        if (task) {
            // The parts are added before the next line is parsed, because that call reuses both
            // the parts and the scratch text.
            builder.add(line, lineIndex, parts);
            want.append(*task);
        }
        // Lines without a task count too, so the index stays the position in the note: after one
        // line of prose the next task has an index two higher than the last.
        ++lineIndex;
    }
    const NoteTasks store = builder.take();
    EXPECT_EQ(store, NoteTasks(want));
    EXPECT_EQ(store.toList(), want);
    for (const VaultTask &t : store)
        expectTerminated(t);
    // Taking the store empties the builder, so a second take without a new start has no tasks.
    EXPECT_TRUE(builder.take().isEmpty());
}

// Tokens in the middle of a line leave a title in several pieces. After a title of 70,000 letters
// come short ones, which must not show remains of it. In "- [x] x] x" the title "x] x" begins at 6
// but can also be found at 3, inside the checkbox. The last case mixes carriage returns, prose and
// a task line with nothing but blanks after its box.
INSTANTIATE_TEST_SUITE_P(Lines, NoteTasksFromLines,
    testing::Values(
        LinesCase { "titleIsTheLineEnd", { QStringLiteral("- [ ] Ende"), QStringLiteral("  * [x] auch") } },
        LinesCase { "tokensCutFromTheMiddle",
            { QStringLiteral("- [/] Angebot !hoch >2026-07-13 9:00-10:30 <!-- evt:EV1 --> Rest"),
                QStringLiteral("- [ ] zwei >2026-01-01 Daten >2026-02-02 hier \u23EB dazu") } },
        LinesCase { "longerThenShorterScratch",
            { QStringLiteral("- [ ] ") + QString(70000, u'l') + QStringLiteral(" !hoch mehr"),
                QStringLiteral("- [ ] kurz !niedrig x"), QStringLiteral("- [ ] ohne") } },
        LinesCase { "nonBmp",
            { QStringLiteral("- [x] \U0001F680 Start \U0001F53C >2026-01-02 \U0001D11E"),
                QStringLiteral("- [ ] \u00e4\u00f6\u00fc \U0001F53A"),
                QStringLiteral("- [ ] Ziffern >\U0001D7CE\U0001D7CE26-01-02 danach") } },
        LinesCase { "titleAlsoEarlierInTheLine",
            { QStringLiteral("- [x] x] x"), QStringLiteral("- [ ] - [ ] - !hoch [ ] -") } },
        LinesCase { "carriageReturnsAndNoTasks",
            { QStringLiteral("- [ ] mit CR !mittel\r"), QStringLiteral("Prosa [x] ohne"),
                QStringLiteral("- [ ] \t "), QStringLiteral("- [ ] nur >2026-03-03\r") } }),
    [](const testing::TestParamInfo<LinesCase> &row) { return std::string(row.param.name); });
