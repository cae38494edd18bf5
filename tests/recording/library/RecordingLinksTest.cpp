/*
 * Checks that removing a recording's link changes its note only where that link stands. The tests
 * write a note into a temporary vault, call removeAudioLink with the audio file's name and the
 * note's path, and compare the text on disk. They also look at the side effects that belong to a
 * write, and at their absence when nothing was changed.
 */
#include "recording/library/RecordingLinks.h"

#include "core/appstate/OpenNote.h"
#include "recording/transcripts/TranscriptRig.h"

#include <QFileInfo>

namespace mirvo {
namespace {

using test::TranscriptRig;

struct LinkCase
{
    const char *name;
    const char *before;
    const char *after;
};

class RemoveAudioLink : public testing::TestWithParam<LinkCase>
{
};

TEST_P(RemoveAudioLink, LeavesTheRestOfTheOriginLine)
{
    TranscriptRig rig;
    RecordingLinks links(rig.context);
    const QString note = rig.write("Call.md", GetParam().before);
    // The blank and the parentheses in the name are what make its link appear in several
    // spellings: plain, percent-encoded or in angle brackets.
    links.removeAudioLink("Call (2).m4a", note);
    EXPECT_EQ(rig.read("Call.md").toStdString(), GetParam().after);
    EXPECT_EQ(rig.status.text(), "");
    EXPECT_FALSE(rig.note.pendingIndexFiles()) << "every vault is re-indexed";
    // The write is registered as the app's own; the test without a matching link expects no such
    // mark.
    EXPECT_TRUE(rig.pause.isOwnEcho(note));
}

// A " · " in front of the link goes with it, so "_x · [link]_" becomes "_x_". In "and [link]"
// there is no separator to take, and the blank after "and" stays.
INSTANTIATE_TEST_SUITE_P(Cases, RemoveAudioLink,
    testing::Values(
        LinkCase { "english",
            "_Recording from x · Duration 1:00 · [Listen to recording](Call%20%282%29.m4a)_\n\nHi",
            "_Recording from x · Duration 1:00_\n\nHi" },
        LinkCase { "german",
            "_Aufnahme vom x · [Aufnahme anhören](Call%20%282%29.m4a)_\nand [Aufnahme anhören](Call (2).m4a)",
            "_Aufnahme vom x_\nand " },
        LinkCase { "angleBrackets",
            "_x · [Aufnahme anhören](<Call (2).m4a>)_ · [Listen to recording](<Call (2).m4a>)", "_x_" },
        LinkCase { "everyOccurrence",
            "a · [Listen to recording](Call (2).m4a) · [Listen to recording](Call (2).m4a)b", "ab" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(RemoveAudioLink, WritesNothingWithoutTheLink)
{
    TranscriptRig rig;
    RecordingLinks links(rig.context);
    // Two near misses: another file's name, and a spelling that encodes the blank but leaves the
    // parentheses.
    const QByteArray text = "_x · [Listen to recording](Call.m4a) · [Listen to recording](Call%20(2).m4a)_\n";
    const QString note = rig.write("Call.md", text);
    links.removeAudioLink("Call (2).m4a", note);
    // A note that does not exist is passed over without a message in the status.
    links.removeAudioLink("Call.m4a", rig.path("Missing.md"));
    EXPECT_EQ(rig.read("Call.md"), text);
    EXPECT_TRUE(rig.note.pendingIndexFiles()) << "no re-index";
    EXPECT_FALSE(rig.pause.isOwnEcho(note));
    EXPECT_EQ(rig.status.text(), "");
}

TEST(RemoveAudioLink, KeepsTheUnsavedTypingOfTheOpenNote)
{
    TranscriptRig rig;
    RecordingLinks links(rig.context);
    const QString note = rig.write("Call.md", "_x · [Listen to recording](Call.m4a)_\n");
    rig.note.open(note);
    // The typed line exists only in memory so far. Removing the link has to work on this text and
    // save it, otherwise the typing would be lost.
    rig.note.noteEdited("_x · [Listen to recording](Call.m4a)_\ntyped\n");
    links.removeAudioLink("Call.m4a", note);
    EXPECT_EQ(rig.read("Call.md"), "_x_\ntyped\n");
    EXPECT_EQ(rig.note.fileContent(), "_x_\ntyped\n");
    EXPECT_FALSE(rig.note.isDirty());
}

TEST(RemoveAudioLink, MatchesTheNameInEitherSpelling)
{
    TranscriptRig rig;
    RecordingLinks links(rig.context);
    const QString note = rig.write("Über.md", "_x · [Listen to recording](Über.m4a)_ Öl\n");
    // The name is given as U plus a combining mark while the note holds the single character Ü, so
    // both have to be normalised for comparison. The rest of the note is kept as written.
    links.removeAudioLink(QStringLiteral("U\u0308ber.m4a"), note);
    EXPECT_EQ(rig.read("Über.md"), "_x_ Öl\n");
}

} // namespace
} // namespace mirvo
