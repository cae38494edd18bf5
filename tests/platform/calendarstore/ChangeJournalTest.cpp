/*
 * Plays single changes into a real temporary folder and checks whether a ChangeJournal watching it
 * reports them. Every row of the table brings an action that alters the folder, announces changes
 * through expectOwnChange, or both. The shared test body starts the watch, runs the action and
 * compares the next changedSinceLastCheck with the flag of the row. A check that must answer false
 * lies between the set-up and the action, so what is reported afterwards stems from the action
 * alone.
 */
#include "platform/calendarstore/ChangeJournal.h"
#include "platform/io/AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using mirvo::platform::AtomicWrite;
using mirvo::platform::ChangeJournal;
using OwnChange = mirvo::platform::ChangeJournal::OwnChange;

namespace {
struct JournalCase
{
    const char *name;
    // encoded is the same byte string that was given to watch, so an announcement names the folder
    // exactly as the journal knows it.
    std::function<void(const QString &folder, ChangeJournal &journal, const QByteArray &encoded)> act;
    bool changed;
};

// Writes into the file under its own name, creating it if it is missing. QFile closes and flushes
// when f goes out of scope, so the bytes are in the folder before the caller checks.
void writeInPlace(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class ChangeJournalCases : public testing::TestWithParam<JournalCase>
{
};
} // namespace

// The store's own replacements and removals, and hidden temporary files, are no change; anything
// else in the folder is, also for a name the store expects to change in another way.
TEST_P(ChangeJournalCases, TellsOwnChangesFromOthers)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    writeInPlace(folder + "/a.ics", "A");
    ChangeJournal journal;
    const QByteArray encoded = QFile::encodeName(folder);
    journal.watch({ encoded });
    ASSERT_FALSE(journal.changedSinceLastCheck());
    GetParam().act(folder, journal, encoded);
    EXPECT_EQ(journal.changedSinceLastCheck(), GetParam().changed);
    // The check above used up whatever the action caused. Nothing has happened since, so the
    // answer is false even in the rows that expected true.
    EXPECT_FALSE(journal.changedSinceLastCheck());
}

INSTANTIATE_TEST_SUITE_P(Events, ChangeJournalCases,
    testing::Values(JournalCase { "OwnReplacement",
                        [](const QString &folder, ChangeJournal &journal, const QByteArray &encoded) {
                            // The result tests as false when the write succeeded, hence
                            // ASSERT_FALSE.
                            ASSERT_FALSE(AtomicWrite::write(folder + "/a.ics", "B"));
                            journal.expectOwnChange(encoded, "a.ics", OwnChange::Replaced);
                        },
                        false },
        JournalCase { "OwnNewFile",
            [](const QString &folder, ChangeJournal &journal, const QByteArray &encoded) {
                ASSERT_FALSE(AtomicWrite::write(folder + "/b.ics", "B"));
                journal.expectOwnChange(encoded, "b.ics", OwnChange::Replaced);
            },
            false },
        JournalCase { "OwnRemoval",
            [](const QString &folder, ChangeJournal &journal, const QByteArray &encoded) {
                ASSERT_TRUE(QFile::remove(folder + "/a.ics"));
                journal.expectOwnChange(encoded, "a.ics", OwnChange::Removed);
            },
            false },
        JournalCase { "ReplacementNotAnnounced",
            [](const QString &folder, ChangeJournal &, const QByteArray &) {
                ASSERT_FALSE(AtomicWrite::write(folder + "/a.ics", "B"));
            },
            true },
        JournalCase { "AnotherFileBesideTheOwnOne",
            [](const QString &folder, ChangeJournal &journal, const QByteArray &encoded) {
                ASSERT_FALSE(AtomicWrite::write(folder + "/a.ics", "B"));
                journal.expectOwnChange(encoded, "a.ics", OwnChange::Replaced);
                writeInPlace(folder + "/c.ics", "C");
            },
            true },
        JournalCase { "WrittenInPlaceWhereAReplacementWasExpected",
            [](const QString &folder, ChangeJournal &journal, const QByteArray &encoded) {
                // Announced first and then changed, in a way that does not match: an announcement
                // covers one kind of change, not whatever happens to that name.
                journal.expectOwnChange(encoded, "a.ics", OwnChange::Replaced);
                writeInPlace(folder + "/a.ics", "B");
            },
            true },
        JournalCase { "RemovedWhereAReplacementWasExpected",
            [](const QString &folder, ChangeJournal &journal, const QByteArray &encoded) {
                journal.expectOwnChange(encoded, "a.ics", OwnChange::Replaced);
                ASSERT_TRUE(QFile::remove(folder + "/a.ics"));
            },
            true },
        JournalCase { "ExpectationOfAnEarlierCheck",
            [](const QString &folder, ChangeJournal &journal, const QByteArray &encoded) {
                journal.expectOwnChange(encoded, "a.ics", OwnChange::Replaced);
                // This check ends the life of the announcement although a.ics has not changed yet,
                // so the replacement after it counts as somebody else's.
                ASSERT_FALSE(journal.changedSinceLastCheck());
                ASSERT_FALSE(AtomicWrite::write(folder + "/a.ics", "B"));
            },
            true },
        JournalCase { "HiddenFile",
            [](const QString &folder, ChangeJournal &, const QByteArray &) {
                writeInPlace(folder + "/.a.ics.tmp", "B");
                ASSERT_TRUE(QFile::remove(folder + "/.a.ics.tmp"));
            },
            false },
        JournalCase { "ReadonlyMarker",
            [](const QString &folder, ChangeJournal &, const QByteArray &) {
                // A dot file too, but one that has to be reported: the exemption of hidden names
                // does not cover this marker.
                writeInPlace(folder + "/.readonly", "");
            },
            true },
        JournalCase { "SubfolderMadeVisible",
            [](const QString &folder, ChangeJournal &, const QByteArray &) {
                // Created under a hidden name and then renamed, so the visible folder appears
                // through a rename and not through a creation.
                ASSERT_TRUE(QDir(folder).mkdir(".new"));
                ASSERT_TRUE(QDir(folder).rename(".new", "arbeit"));
            },
            true }),
    [](const testing::TestParamInfo<JournalCase> &param) { return std::string(param.param.name); });
