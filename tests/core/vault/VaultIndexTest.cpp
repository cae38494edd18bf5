/*
 * Builds an index over small vaults written to disk and checks what each build collects, what it
 * leaves out and how little it reads again. Most tests follow one path: notes are written under
 * the fixture's root, a Vault on that root builds the index, and the result is compared with
 * values worked out by hand, with a fresh build or with a slower reference reading. The link and
 * task line tests skip the disk and hand text straight to VaultIndexer::fillFromText. Read counts
 * come from shared performance counters that add up over the builds of a test, so the order of
 * builds matters wherever they are checked.
 */
#include "core/vault/Vault.h"

#include "VaultTestSupport.h"
#include "core/perf/Perf.h"
#include "core/tasks/TaskParser.h"
#include "core/text/Text.h"
#include "core/vault/VaultFileCache.h"
#include "core/vault/VaultIndexer.h"
#include "support/RandomTexts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace mirvo;
using mirvo::test::contentsOf;

namespace {

class VaultIndexing : public mirvo::test::IndexTest
{
protected:
    // Finds a note by its absolute path, which is how the index stores it; the caller gives the
    // path relative to the vault. The result points into an entry of the index, so the index must
    // outlive it. It is null when no entry matches, hence the assertions before a result is
    // dereferenced.
    const NoteMeta *note(const VaultIndex &index, const QString &relative) const
    {
        for (const NoteEntryPtr &e : index.entries) {
            if (e->note.url == v.path(relative))
                return &e->note;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(VaultIndexing, ASecondBuildWithoutChangesReadsNoFile)
{
    v.write(QStringLiteral("a.md"), "- [ ] A #x\n");
    v.write(QStringLiteral("Sub/b.md"), "- [ ] B @bob\n");
    const Vault vault(v.root());
    const VaultIndex first = vault.buildIndex();
    // The counter is a running total: two notes read here, still two after the unchanged build,
    // three once one note has been touched.
    EXPECT_EQ(unitsOf("vaultIndex"), 2);
    const VaultIndex second = vault.buildIndex();
    EXPECT_EQ(unitsOf("vaultIndex"), 2);
    // The second build was recorded too, so the unchanged total above means that it ran and read
    // nothing, not that it was left out of the counters.
    EXPECT_EQ(PerfStats::snapshot().entries.at(QStringLiteral("vaultIndex")).count, 2u);
    EXPECT_EQ(first, second);

    // Only the date moves, the text stays the same. That alone must cost one further read, and the
    // other note must cost none.
    v.touch(QStringLiteral("a.md"));
    vault.buildIndex();
    EXPECT_EQ(unitsOf("vaultIndex"), 3);
}

// A first build takes each note's date from the file it reads; one it cannot read still gets the
// date the listing would have given, so that the next build does not read it again.
TEST_F(VaultIndexing, AFolderNamedLikeANoteKeepsItsDateAndIsNotReadAgain)
{
    v.write(QStringLiteral("a.md"), "- [ ] A\n");
    // A directory whose name ends like a note's is listed with the notes but has no text to read.
    // The attempt still counts as a unit, which is why the first build shows two.
    ASSERT_TRUE(QDir().mkpath(v.path(QStringLiteral("Folder.md"))));
    const Vault vault(v.root());
    const VaultIndex first = vault.buildIndex();
    EXPECT_EQ(unitsOf("vaultIndex"), 2);
    ASSERT_NE(note(first, QStringLiteral("Folder.md")), nullptr);
    EXPECT_EQ(note(first, QStringLiteral("Folder.md"))->modified,
        QFileInfo(v.path(QStringLiteral("Folder.md"))).lastModified().toUTC());
    EXPECT_EQ(note(first, QStringLiteral("a.md"))->modified,
        QFileInfo(v.path(QStringLiteral("a.md"))).lastModified().toUTC());
    vault.buildIndex();
    EXPECT_EQ(unitsOf("vaultIndex"), 2);
}

TEST_F(VaultIndexing, CollectsWhatEachNoteContributes)
{
    v.write(QStringLiteral("Note.md"),
        "---\nemoji: 🌱\n- [ ] In frontmatter\n---\n"
        "Mail a@bob.de, @al. and @x and @bob and @bob, @bob.\n"
        "##no #tag #tag #tag\n"
        "[[Target|alias]] [[Other#Heading]] [[  Spaced\t]] [[#own heading]]\n"
        "```\n- [ ] In code\n```\n"
        "<!-- evtnote:EV-1 -->\n");
    v.write(QStringLiteral("Task.md"), "---\ntyp: aufgabe\nstatus: offen\n---\n# Task\n- [ ] Line task\n");
    // The ending is matched whatever its case, so this note has to be listed as well.
    v.write(QStringLiteral("Upper.MD"), "- [x] Upper\n");
    // The bytes ff fe are not valid UTF-8. The note stays in the index with its metadata, but
    // nothing from its text is used, not even the well-formed task line before those bytes.
    v.write(QStringLiteral("Bad.md"), "- [ ] Never\n\xff\xfe [[Link]] #tag\n");

    const VaultIndex index = Vault(v.root()).buildIndex();
    ASSERT_EQ(index.notes().size(), 4);

    const NoteMeta *n = note(index, QStringLiteral("Note.md"));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->name, QStringLiteral("Note"));
    EXPECT_EQ(n->emoji, QStringLiteral("🌱"));
    // Alias and heading are cut off, blanks around the target are trimmed, and the result is
    // sorted rather than in text order. The link that has only a heading leaves no target and adds
    // nothing.
    EXPECT_EQ(n->wikilinks, (QStringList { "Other", "Spaced", "Target" }));
    // A full stop belongs to the mention while a comma ends it. So "@bob and @bob, @bob." counts
    // @bob twice and "@bob." once, as separate keys.
    EXPECT_EQ(index.mentions, (QHash<QString, int> { { "@al.", 1 }, { "@bob", 2 }, { "@bob.", 1 } }));
    // A link to a heading of the same note reads as a hashtag too.
    EXPECT_EQ(index.hashtags, (QHash<QString, int> { { "#tag", 3 }, { "#own", 1 } }));
    // Files are kept as a set: three uses of the tag in one note raise its count to 3 but name the
    // note once.
    EXPECT_EQ(
        index.tagFiles.value(QStringLiteral("#tag")), QSet<QString> { v.path(QStringLiteral("Note.md")) });
    EXPECT_EQ(index.eventNotes, (QHash<QString, QString> { { "EV-1", v.path(QStringLiteral("Note.md")) } }));

    QStringList titles;
    for (const VaultTask &t : index.tasks()) {
        if (t.file == v.path(QStringLiteral("Note.md")) || t.file == v.path(QStringLiteral("Task.md")))
            titles.append(t.title);
    }
    titles.sort();
    EXPECT_EQ(titles, (QStringList { "In code", "In frontmatter", "Line task", "Task" }));

    // A task note gives its own task first, then its lines.
    QList<VaultTask> taskNote;
    for (const VaultTask &t : index.tasks()) {
        if (t.file == v.path(QStringLiteral("Task.md")))
            taskNote.append(t);
    }
    ASSERT_EQ(taskNote.size(), 2);
    EXPECT_EQ(taskNote[0].source, VaultTask::Source::frontmatter);
    // Line indexes start at zero at the top of the file and include the frontmatter: four lines of
    // frontmatter are 0 to 3, the heading is 4, the task is 5.
    EXPECT_EQ(taskNote[1].lineIndex, 5);

    ASSERT_TRUE(note(index, QStringLiteral("Upper.MD")));
    const NoteMeta *bad = note(index, QStringLiteral("Bad.md"));
    ASSERT_TRUE(bad);
    EXPECT_TRUE(bad->wikilinks.isEmpty());
    // A note that cannot be decoded does not count as opted out of tasks; it merely has none.
    EXPECT_TRUE(bad->tasksEnabled);
    for (const VaultTask &t : index.tasks())
        EXPECT_NE(t.file, bad->url);
}

struct ExclusionCase
{
    const char *name;
    const char *path;
    // Put directly before the body, so it has to bring its own closing line; empty means a note
    // without frontmatter.
    QByteArray frontmatter;
    // Whether tasks, mentions and hashtags reach the index. Links and event keys are expected
    // either way.
    bool contributes;
};

class VaultExclusion : public VaultIndexing, public ::testing::WithParamInterface<ExclusionCase>
{
};

TEST_P(VaultExclusion, ExcludedNotesKeepMetadataLinksAndEventKeysOnly)
{
    const ExclusionCase &c = GetParam();
    v.write(
        QString::fromUtf8(c.path), c.frontmatter + "- [ ] Task @anna #tag [[Link]]\n<!-- evtnote:K -->\n");
    const VaultIndex index = Vault(v.root()).buildIndex();
    ASSERT_EQ(index.notes().size(), 1);
    EXPECT_EQ(index.notes()[0].wikilinks, QStringList { "Link" });
    EXPECT_EQ(index.eventNotes.keys(), QStringList { "K" });
    EXPECT_EQ(index.tasks().size(), c.contributes ? 1 : 0);
    EXPECT_EQ(index.mentions.size(), c.contributes ? 1 : 0);
    // Mentions and hashtags share this map, so one contributing note gives two keys, @anna and
    // #tag.
    EXPECT_EQ(index.tagFiles.size(), c.contributes ? 2 : 0);
}

// Only the first folder below the root decides, compared with its exact case: Archiv/n.md is
// excluded, Projekt/Archiv/n.md and archiv/n.md are not. The opt-out value in the frontmatter, by
// contrast, is matched in any case.
INSTANTIATE_TEST_SUITE_P(Cases, VaultExclusion,
    ::testing::Values(ExclusionCase { "Archive", "Archiv/n.md", "", false },
        ExclusionCase { "Templates", "Templates/Sub/n.md", "", false },
        ExclusionCase { "ArchiveDeeperDown", "Projekt/Archiv/n.md", "", true },
        ExclusionCase { "ArchiveOtherCase", "archiv/n.md", "", true },
        ExclusionCase { "OptOutCapitalised", "n.md", "---\naufgaben: Nein\n---\n", false },
        ExclusionCase { "OptOutUpperCase", "n.md", "---\naufgaben: OFF\n---\n", false },
        ExclusionCase { "OptOutZero", "n.md", "---\naufgaben: 0\n---\n", false },
        ExclusionCase { "OtherValue", "n.md", "---\naufgaben: ja\n---\n", true }),
    [](const auto &row) { return std::string(row.param.name); });

// However the vault's folder is spelled, its archive is recognised, in a full build and in an
// update of one file.
struct RootSpelling
{
    const char *name;
    const char *form; // %1 the folder as created, %2 its last name
};

class VaultExclusionByRootSpelling : public VaultIndexing, public ::testing::WithParamInterface<RootSpelling>
{
};

TEST_P(VaultExclusionByRootSpelling, ArchivedNotesGiveNoTasks)
{
    v.write(QStringLiteral("Archiv/a.md"), "- [ ] Archiviert\n");
    v.write(QStringLiteral("b.md"), "- [ ] Offen\n");
    // For a root /t/v the DotDot form becomes /t/v/../v: the same folder, but a string that no
    // longer matches the plain path character by character.
    const QString root = QString::fromUtf8(GetParam().form).arg(v.root(), v.root().section(u'/', -1));
    const Vault vault(root);
    auto tasksOf = [](const VaultIndex &index) {
        QStringList titles;
        for (const VaultTask &t : index.tasks())
            titles.append(t.title);
        return titles;
    };
    EXPECT_EQ(tasksOf(vault.buildIndex()), QStringList { "Offen" });

    // The archived note gains a task, so the update has something new to read and must still keep
    // it out.
    v.write(QStringLiteral("Archiv/a.md"), "- [ ] Archiviert\n- [ ] Noch eine\n");
    // The changed file is named with the same unusual root spelling that the vault was given. The
    // result can be empty, so it is checked before it is used.
    const auto updated = vault.buildIndex(QSet<QString> { root + QStringLiteral("/Archiv/a.md") });
    ASSERT_TRUE(updated);
    EXPECT_EQ(tasksOf(*updated), QStringList { "Offen" });
}

INSTANTIATE_TEST_SUITE_P(Cases, VaultExclusionByRootSpelling,
    ::testing::Values(RootSpelling { "AsCreated", "%1" }, RootSpelling { "TrailingSlash", "%1/" },
        RootSpelling { "DotDot", "%1/../%2" }, RootSpelling { "Dot", "%1/." }),
    [](const auto &row) { return std::string(row.param.name); });

// Deleting one of ten notes patches the cached index; one of four recounts. Both must give what a
// fresh build gives, including the hand-over of an event key to the next note carrying it.
class VaultPatchOrRecount : public VaultIndexing, public ::testing::WithParamInterface<int>
{
};

TEST_P(VaultPatchOrRecount, GivesTheSameIndexAsAFreshBuild)
{
    const int count = GetParam();
    // Every note shares one mention and one event key but has a hashtag of its own, so removing a
    // note must lower one count, drop one tag entirely and leave the key to another note.
    for (int i = 0; i < count; ++i)
        v.write(QStringLiteral("n%1.md").arg(i),
            QStringLiteral("- [ ] T%1 @all #n%1\n<!-- evtnote:SHARED -->\n").arg(i).toUtf8());
    const Vault vault(v.root());
    const VaultIndex before = vault.buildIndex();
    // The note to delete is the one that holds the shared key, taken from the index itself.
    // Deleting any other would leave the key where it is and never test the hand-over.
    const QString owner = before.eventNotes.value(QStringLiteral("SHARED"));
    v.remove(vault.relativePath(owner));

    const VaultIndex patched = vault.buildIndex();
    EXPECT_EQ(patched.mentions.value(QStringLiteral("@all")), count - 1);
    EXPECT_FALSE(patched.tagFiles.value(QStringLiteral("@all")).contains(owner));
    // The key passes to the first remaining note in listing order.
    EXPECT_EQ(patched.eventNotes.value(QStringLiteral("SHARED")), patched.notes().front().url);
    EXPECT_EQ(patched, freshBuild());
}

INSTANTIATE_TEST_SUITE_P(Sizes, VaultPatchOrRecount, ::testing::Values(4, 10));

// A vault large enough to be read by several threads still gives every note its own tasks, in
// listing order.
TEST_F(VaultIndexing, ALargeVaultKeepsEachNoteWithItsOwnTasksInOrder)
{
    // Number 12 becomes F5/n12.md with the tasks "First n12" and "Second n12" and the tag #t2. The
    // number in both titles ties each task to its file.
    for (int i = 0; i < 400; ++i)
        v.write(QStringLiteral("F%1/n%2.md").arg(i % 7).arg(i),
            QStringLiteral("- [ ] First n%1\ntext #t%2\n- [ ] Second n%1\n").arg(i).arg(i % 5).toUtf8());
    const VaultIndex index = Vault(v.root()).buildIndex();
    const QList<NoteMeta> notes = index.notes();
    const QList<VaultTask> tasks = index.tasks();
    ASSERT_EQ(notes.size(), 400);
    ASSERT_EQ(tasks.size(), 800);
    // With two tasks per note, note i must own positions 2i and 2i + 1. A swapped, lost or
    // misplaced result from a thread breaks this pairing.
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const NoteMeta &n = notes[i];
        EXPECT_EQ(tasks[2 * i].title, QStringLiteral("First ") + n.name);
        EXPECT_EQ(tasks[2 * i + 1].title, QStringLiteral("Second ") + n.name);
        EXPECT_EQ(tasks[2 * i].file, n.url);
    }
    // The tags cycle through five values, so 400 notes give each of them 80.
    EXPECT_EQ(index.hashtags.value(QStringLiteral("#t0")), 80);
    EXPECT_EQ(index.tagFiles.value(QStringLiteral("#t0")).size(), 80);
}

namespace {

struct FolderSpread
{
    int folders;
    int notesPerFolder;
};

class VaultSameNamesInManyFolders : public mirvo::test::IndexTest,
                                    public testing::WithParamInterface<FolderSpread>
{
};

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

} // namespace

// Notes are read through the folders the listing holds open. Every folder here holds notes of the
// same names, every second folder lies in the one before, so the listing returns to a folder after
// its subfolder; a note read in any folder but its own shows in its task. More folders than a
// process holds open are read by path past that number. The build leaves no folder open.
TEST_P(VaultSameNamesInManyFolders, ReadsEachNoteInItsOwnFolder)
{
    const FolderSpread spread = GetParam();
    QStringList folders;
    // Gives F0, F0/S1, F2, F2/S3 and so on. Zero is even, so the list is not empty when an odd
    // number asks for the last folder.
    for (int f = 0; f < spread.folders; ++f)
        folders.append(
            f % 2 == 1 ? folders.last() + QStringLiteral("/S%1").arg(f) : QStringLiteral("F%1").arg(f));
    for (const QString &folder : folders) {
        for (int n = 0; n < spread.notesPerFolder; ++n) {
            // The task's title is the note's own relative path. If n0.md were read from a
            // different folder, the title would name that folder and no longer lead back to the
            // task's file.
            const QString relative = QStringLiteral("%1/n%2.md").arg(folder).arg(n);
            v.write(relative, QStringLiteral("- [ ] %1\n").arg(relative).toUtf8());
        }
    }
    const int before = openDescriptors();
    const VaultIndex index = Vault(v.root()).buildIndex();
    EXPECT_EQ(openDescriptors(), before);
    const QList<VaultTask> tasks = index.tasks();
    // Checked before the loop, which would pass without comparing anything if no tasks were found.
    // The two spreads give 640 and 600 tasks.
    ASSERT_EQ(tasks.size(), spread.folders * spread.notesPerFolder);
    for (const VaultTask &t : tasks)
        EXPECT_EQ(v.path(t.title), t.file);
}

INSTANTIATE_TEST_SUITE_P(Spreads, VaultSameNamesInManyFolders,
    ::testing::Values(FolderSpread { 8, 80 }, FolderSpread { 300, 2 }),
    [](const testing::TestParamInfo<FolderSpread> &spread) {
        return std::to_string(spread.param.folders) + "Folders";
    });

namespace {

struct LinkCase
{
    const char *name;
    QString text;
};

class WikilinkTargets : public testing::TestWithParam<LinkCase>
{
};

} // namespace

// The links are read by hand; they must be what the expression reads, trimmed, sorted, each once.
TEST_P(WikilinkTargets, AreWhatTheExpressionFinds)
{
    const QString &text = GetParam().text;
    QStringList want;
    auto it = VaultIndexer::wikilinkRE().globalMatch(text);
    while (it.hasNext()) {
        const QString target = trimBlanks(it.next().capturedView(1));
        // A target made up only of blanks is empty after trimming and is not a link.
        if (!target.isEmpty())
            want.append(target);
    }
    // std::unique removes only neighbouring duplicates, so the sort has to come first. In the
    // "plain" text, "Notiz 1" is found twice, once with a heading, and is kept once.
    std::sort(want.begin(), want.end());
    want.erase(std::unique(want.begin(), want.end()), want.end());

    VaultIndexer::Entry entry;
    // The note lies directly under the vault's root, so no folder name can exclude it.
    entry.note.url = QStringLiteral("/v/a.md");
    VaultIndexer::fillFromText(Vault(QStringLiteral("/v")), text, entry);
    EXPECT_EQ(entry.note.wikilinks, want);
}

// The texts aim at places where reading by hand could part from the expression: unclosed and
// nested brackets, line ends inside a link, blanks beyond plain spaces and characters of two code
// units. The lone surrogates are added as QChar because a string literal cannot hold them.
INSTANTIATE_TEST_SUITE_P(Texts, WikilinkTargets,
    testing::Values(
        LinkCase { "plain", QStringLiteral("[[Notiz 1]] und [[Notiz 2|Alias]] [[Notiz 1#Kopf]]") },
        LinkCase { "emptyAndBroken", QStringLiteral("[[]] [[|x]] [[#h]] [[\n]] [[") },
        LinkCase { "brackets", QStringLiteral("[[[innen]]] [[a[[b]] x[[c") },
        LinkCase { "blanks", QStringLiteral("[[  weit  ]] [[\t]] [[ \u00a0 ]]") },
        LinkCase { "lineEnds", QStringLiteral("[[bis zum\r\nEnde [[cr\r]]") },
        LinkCase { "nonBmp", QStringLiteral("[[\U0001F680 Rakete]] [[\u00c4rger]]") },
        LinkCase { "loneSurrogate",
            QStringLiteral("[[vor ") + QChar(0xD83D) + QStringLiteral(" nach]] [[gut]] ") + QChar(0xDE80)
                + QStringLiteral("[[ende]]") }),
    [](const testing::TestParamInfo<LinkCase> &row) { return std::string(row.param.name); });

namespace {

// Every line, split at line feeds, through the task grammar: what the index must collect.
QList<VaultTask> tasksLineByLine(const QString &text, const QString &file)
{
    QList<VaultTask> out;
    int lineIndex = 0;
    // Empty lines are kept by the split, so they count towards the line index. A carriage return
    // stays at the end of its line and is left to the parser.
    for (const QStringView line : QStringView(text).tokenize(u'\n')) {
        if (auto task = TaskParser::parse(line.toString(), file, lineIndex))
            out.append(*task);
        ++lineIndex;
    }
    return out;
}

// Compares both readings of one text and prints that text on failure, since a random one could not
// be recognised otherwise. The note's path goes in before the text is read, as both sides put it
// into their tasks.
void expectTasksOfEveryLine(const QString &text)
{
    VaultIndexer::Entry entry;
    entry.note.url = QStringLiteral("/v/a.md");
    VaultIndexer::fillFromText(Vault(QStringLiteral("/v")), text, entry);
    EXPECT_EQ(entry.tasks.toList(), tasksLineByLine(text, entry.note.url)) << text.toStdString();
}

} // namespace

// The index seeks the places where a checkbox may be across the whole text and cuts out only their
// lines: the tasks and their line numbers are those of reading every line.
TEST(VaultIndexerTaskLines, AreThoseOfReadingEveryLine)
{
    // Covers boxes at the very start and end, brackets split over two lines, several boxes in one
    // line and marks that are not valid. U+2028 looks like a line break but must not raise the
    // line number; only a line feed does.
    const QStringList texts = {
        QStringLiteral("- [ ] first line"),
        QStringLiteral("\n\n- [x] after blank lines\n"),
        QStringLiteral("text\n- [ ] a\n- [/] b\nmore [x] text\n  * [>] c\n"),
        QStringLiteral("- [ ] a [[Link]] [ ] [x]\n- [ ] b"),
        QStringLiteral("["),
        QStringLiteral("[\n]"),
        QStringLiteral("- [\n] no\n- [ ]"),
        QStringLiteral("- [ ] crlf\r\n- [x] zwei\r\n"),
        QStringLiteral("- [ ] ends in a box [x]"),
        QStringLiteral("x\u2028- [ ] after a line separator\n- [ ] next"),
        QStringLiteral("- [ ] \U0001F53C emoji\n\t- [-] tab\n- [?] not a mark\n- [ ]"),
    };
    for (const QString &text : texts)
        expectTasksOfEveryLine(text);
}

TEST(VaultIndexerTaskLines, AreThoseOfReadingEveryLineInRandomText)
{
    // The pieces are fragments as well as whole tasks, so joining them also forms boxes across
    // their borders: "[", "x" and "]" in a row make one, and a line feed between them breaks it.
    const QStringList pieces = { QStringLiteral("- [ ] a"), QStringLiteral("* [x] b"), QStringLiteral("["),
        QStringLiteral("]"), QStringLiteral("[ ]"), QStringLiteral("x"), QStringLiteral(" "),
        QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("-"), QStringLiteral(">2026-01-02"),
        QStringLiteral("[["), QStringLiteral("\u2029") };
    test::forRandomTexts(pieces, 1618, 3000, 40, QString(), expectTasksOfEveryLine);
}
