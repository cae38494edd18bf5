/*
 * Drives the making of minutes against a model that hands out prepared answers when a test tells
 * it to. The usual path is to write a note, open it, queue answers, start a run, deliver with
 * answerAll, and then compare the file, the status text and the log. Between the start and
 * answerAll the run is pending, which is where tests edit the note or try a second run. Notes are
 * put together from shared constants, so an expected text is the same pieces with the minutes
 * block in between.
 */
#include "MinutesRig.h"

#include "recording/minutes/MinutesPrompts.h"

#include <QDateTime>

namespace mirvo {
namespace {

using test::MinutesRig;
using test::TableModel;

// The earlier transcript, which a run must leave alone. It ends in ordinary notes, so a block
// placed below it is clearly attached to the transcript that follows.
const QString kFirst = QString::fromUtf8(
    "# Weekly\n\n### Transcript\n\n_Recording from 01.12.2026, 09:00_\n\n"
    "We talked about the budget for next year and the offsite. <!-- /transkript -->\n\nNotes between.\n\n");
// The transcript the minutes are made from. Its heading, its recording line and its end marker
// must not reach the model: the prompt is compared with one built from kSaid alone.
const QString kLast = QString::fromUtf8(
    "### Transcript\n\n_Recording from 08.12.2026, 09:00 · [Listen to recording](Weekly.m4a)_\n\n"
    "We agreed on Bonn as the venue and Anna books the rooms by Friday. <!-- /transkript -->\n");
// The number in this placeholder turns up again as the token of the block, so tests that use it
// can spell out the whole expected note.
const QString kPending = QString::fromUtf8(
    "\n_Transcription pending — File → “Transcribe recording” {{transcript:1765184400000}}_\n");
// Has to match the spoken sentence in kLast word for word, since the expected prompt is built from
// it.
const QString kSaid = QStringLiteral("We agreed on Bonn as the venue and Anna books the rooms by Friday.");

// A note with two transcripts and, below them, a recording still waiting for its transcript.
QByteArray twoTranscripts()
{
    return (kFirst + kLast + kPending).toUtf8();
}

qsizetype count(const QString &text, const QString &piece)
{
    return text.count(piece);
}

TEST(MeetingMinutes, BlockAboveTheLastTranscriptReplacedInPlaceByTheNextRun)
{
    MinutesRig rig;
    const QString note = rig.write("Weekly.md", twoTranscripts());
    rig.note.open(note);
    // The NONE under the open items leaves that section out of the expected block altogether,
    // title included.
    rig.model.answers = { TableModel::reply("TOPICS:\n- Venue\nDECISIONS:\n- Bonn\nOPEN ITEMS:\n- NONE") };
    rig.minutes.regenerateProtocolForOpenNote();
    // Read before answerAll: the status has to appear while the model is still working.
    EXPECT_EQ(rig.statusText(), QString::fromUtf8("Generating minutes …"));
    rig.model.answerAll();

    // Stops the test here if the count is wrong, because the lines below index into the requests.
    ASSERT_EQ(rig.model.requests.size(), 1);
    EXPECT_EQ(rig.model.requests[0].system, MinutesPrompts::systemText());
    EXPECT_EQ(rig.model.requests[0].maxTokens, 700);
    EXPECT_EQ(rig.model.requests[0].user, MinutesPrompts::userPrompt(kSaid));
    const QString firstBlock
        = QStringLiteral("### Minutes <!-- protokoll:1765184400000 -->\n\n**Topics**\n- Venue\n\n"
                         "**Decisions**\n- Bonn\n\n<!-- /protokoll -->\n\n");
    EXPECT_EQ(rig.text("Weekly.md"), kFirst + firstBlock + kLast + kPending);
    EXPECT_EQ(rig.statusText(), QStringLiteral("Minutes generated: Weekly.md"));
    EXPECT_EQ(rig.note.fileContent(), rig.text("Weekly.md"));
    EXPECT_TRUE(rig.pause.isOwnEcho(note));

    rig.model.answers
        = { TableModel::reply("**TOPICS:**\n- Venue and rooms\n**OPEN ITEMS:**\n- Anna books rooms") };
    // The second answer has bold marks and names no decisions. The block is replaced as a whole,
    // not merged, so the Decisions section of the first run has to vanish while the token stays
    // the same.
    rig.minutes.regenerateProtocolForOpenNote();
    rig.model.answerAll();
    EXPECT_EQ(rig.text("Weekly.md"),
        kFirst
            + QStringLiteral(
                "### Minutes <!-- protokoll:1765184400000 -->\n\n**Topics**\n- Venue and rooms\n\n"
                "**Open items**\n- Anna books rooms\n\n<!-- /protokoll -->\n\n")
            + kLast + kPending);
}

TEST(MeetingMinutes, WithoutAPlaceholderTheNextRunKeepsTheBlocksToken)
{
    MinutesRig rig;
    // Without kPending the note offers no token. The first run has to make one, and the second has
    // to find it in the block above the transcript; otherwise the note would end up with two
    // blocks.
    const QString note = rig.write("Weekly.md", (kFirst + kLast).toUtf8());
    rig.note.open(note);
    for (const char *answer : { "TOPICS: Venue", "TOPICS: Rooms" }) {
        rig.model.answers = { TableModel::reply(answer) };
        rig.minutes.regenerateProtocolForOpenNote();
        rig.model.answerAll();
    }
    const QString text = rig.text("Weekly.md");
    EXPECT_EQ(count(text, "<!-- protokoll:"), 1) << text.toStdString();
    EXPECT_EQ(count(text, "<!-- /protokoll -->"), 1);
    EXPECT_TRUE(text.contains("- Rooms\n\n<!-- /protokoll -->\n\n" + kLast)) << text.toStdString();
    // The search is case-sensitive, so the lower-case "venue" in the transcript does not count,
    // just a leftover of the first answer.
    EXPECT_FALSE(text.contains("Venue"));
}

TEST(MeetingMinutes, UnsavedEditsAreSavedAndSummarised)
{
    MinutesRig rig;
    const QString note = rig.write("Weekly.md", (kFirst + kLast).toUtf8());
    rig.note.open(note);
    QString typed = kFirst + kLast;
    typed.replace("by Friday", "by Thursday");
    // The edit goes to the open note and not to the file, which still says "by Friday" when the
    // run starts.
    rig.note.noteEdited(typed);
    rig.model.answers = { TableModel::reply("DECISIONS:\n- Bonn") };
    rig.minutes.regenerateProtocolForOpenNote();
    // Checked before the model answers: starting the run has to save the edit first, so that the
    // prompt and the file agree.
    EXPECT_EQ(rig.text("Weekly.md"), typed);
    ASSERT_EQ(rig.model.requests.size(), 1);
    EXPECT_TRUE(rig.model.requests[0].user.endsWith("the rooms by Thursday."));
    rig.model.answerAll();
    EXPECT_TRUE(rig.text("Weekly.md").contains("by Thursday"));
    EXPECT_TRUE(rig.text("Weekly.md").contains("**Decisions**\n- Bonn"));
    EXPECT_FALSE(rig.note.isDirty());
}

// What happens to the note while the model works, and the note afterwards (empty: as it was
// left), with the status then.
struct MeanwhileCase
{
    // Becomes the last part of the test's name, so it has to be unique in its table and hold just
    // letters, digits and underscores. The same goes for the names in the other tables.
    const char *name;
    // Called once the request is out and before its answer arrives, with the full path of the
    // note.
    std::function<void(MinutesRig &, const QString &note)> meanwhile;
    // Compared with the whole file, after the token of the block has been replaced by NEW.
    QString expected;
    QString status;
};

// Ends in a blank line, so it can be set straight in front of kLast.
const QString kBlock
    = QStringLiteral("### Minutes <!-- protokoll:NEW -->\n\n**Topics**\n- Venue\n\n<!-- /protokoll -->\n\n");

class WhileTheModelWorks : public testing::TestWithParam<MeanwhileCase>
{
};

// The block has to be worked into the note as it stands when the answer arrives. Inserting into a
// text remembered from the start would drop the edit made in between.
TEST_P(WhileTheModelWorks, NothingWrittenMeanwhileIsLost)
{
    MinutesRig rig;
    const QString note = rig.write("Weekly.md", (kFirst + kLast).toUtf8());
    rig.note.open(note);
    rig.model.answers = { TableModel::reply("TOPICS:\n- Venue") };
    rig.minutes.regenerateProtocolForOpenNote();
    // Without a waiting request the change would come after the answer and the test would prove
    // nothing.
    ASSERT_TRUE(rig.model.waiting());
    GetParam().meanwhile(rig, note);
    rig.model.answerAll();

    QString text = rig.text("Weekly.md");
    // The new token is the time of the run: made comparable.
    const qsizetype at = text.indexOf("<!-- protokoll:");
    // The opening "<!-- protokoll:" is 15 characters long, so the token starts at at + 15 and runs
    // up to the next " -->". Where no block was written, at is -1 and the text stays as it is.
    if (at >= 0)
        text.replace(at + 15, text.indexOf(" -->", at) - at - 15, "NEW");
    EXPECT_EQ(text, GetParam().expected);
    EXPECT_EQ(rig.statusText(), GetParam().status);
    EXPECT_FALSE(rig.note.isDirty());
    // The editor shows what was written; a note left alone is the watcher's to reload.
    if (rig.statusText().startsWith("Minutes generated")) {
        EXPECT_EQ(rig.note.fileContent(), rig.text("Weekly.md"));
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, WhileTheModelWorks,
    testing::Values(MeanwhileCase { "anotherProgramSaves",
                        [](MinutesRig &, const QString &note) {
                            // Writes past the open note straight to disk. The added line moves the
                            // transcript down by 12 characters, so a position kept from the start
                            // of the run would put the block inside the earlier text.
                            test::writeFile(note, ("Synced line\n" + kFirst + kLast).toUtf8());
                        },
                        "Synced line\n" + kFirst + kBlock + kLast, "Minutes generated: Weekly.md" },
        MeanwhileCase { "userTypes",
            [](MinutesRig &rig, const QString &) {
                // Here the newer text is in the editor and the file is behind. Both the typed line
                // and the block have to be in the file afterwards.
                rig.note.noteEdited(kFirst + "Typed meanwhile.\n\n" + kLast);
            },
            kFirst + "Typed meanwhile.\n\n" + kBlock + kLast, "Minutes generated: Weekly.md" },
        // The block goes above the transcript where it stands then.
        MeanwhileCase { "textAddedAboveTheTranscript",
            [](MinutesRig &, const QString &note) {
                test::writeFile(note, (kFirst + "Inserted elsewhere.\n\n" + kLast).toUtf8());
            },
            kFirst + "Inserted elsewhere.\n\n" + kBlock + kLast, "Minutes generated: Weekly.md" },
        MeanwhileCase { "transcriptsDeleted",
            [](MinutesRig &, const QString &note) { test::writeFile(note, "# Weekly\n\nAll gone.\n"); },
            "# Weekly\n\nAll gone.\n", "Could not insert minutes (transcript section not readable)." }),
    [](const auto &row) { return std::string(row.param.name); });

// A model that fails or answers without the marks: the note stays as it was, the log says why.
struct NoBlockCase
{
    const char *name;
    LanguageModelResult answer;
    QString status;
    // Pieces that have to occur somewhere in the log. What stands between them is left open.
    QStringList logged;
};

class NoBlock : public testing::TestWithParam<NoBlockCase>
{
};

TEST_P(NoBlock, NoteUnchangedReasonInTheLog)
{
    MinutesRig rig;
    const QString note = rig.write("Weekly.md", twoTranscripts());
    rig.note.open(note);
    rig.model.answers = { GetParam().answer };
    rig.minutes.regenerateProtocolForOpenNote();
    rig.model.answerAll();
    // Compares the raw bytes, so the placeholder of the waiting recording and the line breaks have
    // to survive too.
    EXPECT_EQ(rig.read("Weekly.md"), twoTranscripts());
    EXPECT_EQ(rig.statusText(), GetParam().status);
    for (const QString &piece : GetParam().logged)
        EXPECT_TRUE(rig.log().contains(piece)) << rig.log().toStdString();
}

// In the second case "- Budget" looks like an item but follows no mark, so it belongs to no
// section and the answer counts as empty. The log then quotes the answer in full.
INSTANTIATE_TEST_SUITE_P(Answers, NoBlock,
    testing::Values(
        NoBlockCase { "modelError", TableModel::failure("The server answered 500."),
            QString::fromUtf8("Minutes failed — reason in the transcription log."),
            { "Minutes: model error\n",
                "\n\nThe language model did not return minutes: The server answered 500.\nThe note "
                "keeps the transcript unchanged.\n" } },
        NoBlockCase { "noMarks", TableModel::reply("I cannot summarise this.\n- Budget"),
            QString::fromUtf8("Minutes empty — no block written (reason in the log)."),
            { "Minutes: empty\n",
                "\n\nThe model named neither topics, decisions, nor open items. No block was "
                "written.\n\nModel "
                "output:\nI cannot summarise this.\n- Budget\n" } }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(MeetingMinutes, MarkersInTheAnswerNeverReachTheNoteAsMarkers)
{
    MinutesRig rig;
    const QString note = rig.write("Weekly.md", twoTranscripts());
    rig.note.open(note);
    // Tries to close the block early, to hide an opener inside another, to forge a start marker
    // with the token in use and to end the transcript. In "<!<!---- x", taking out the inner
    // opener leaves "<!-- x", which has to go as well.
    const QString answer = "TOPICS:\n- close <!-- /protokoll --> early\n- <!<!---- x\nOPEN ITEMS:\n"
                           "- <!-- protokoll:1765184400000 --> fake\n- end <!-- /transkript -->";
    // The second run has to find the block of the first by its markers. Had one from the answer
    // got through, it would replace the wrong stretch and leave remains behind.
    for (int run = 0; run < 2; ++run) {
        rig.model.answers = { TableModel::reply(answer) };
        rig.minutes.regenerateProtocolForOpenNote();
        rig.model.answerAll();
    }
    const QString text = rig.text("Weekly.md");
    // Removing a marker's opener and closer keeps the blanks around them, hence the double spaces
    // inside items; blanks at the ends of an item are trimmed.
    EXPECT_EQ(text,
        kFirst
            + "### Minutes <!-- protokoll:1765184400000 -->\n\n**Topics**\n- close  /protokoll  early\n- "
              "x\n\n"
              "**Open items**\n- protokoll:1765184400000  fake\n- end  /transkript\n\n<!-- /protokoll "
              "-->\n\n"
            + kLast + kPending);
}

TEST(MeetingMinutes, OneRunPerNoteAtATime)
{
    MinutesRig rig;
    // Needed for the automatic start below: with the model off it would be skipped for that
    // reason, and the log line would say nothing about the run in progress.
    rig.config.localModelEnabled = true;
    const QString note = rig.write("Weekly.md", twoTranscripts());
    rig.note.open(note);
    rig.model.answers = { TableModel::reply("TOPICS: Venue"), TableModel::reply("TOPICS: Rooms") };
    rig.minutes.regenerateProtocolForOpenNote();
    ASSERT_TRUE(rig.minutes.isRunning(note));

    rig.minutes.regenerateProtocolForOpenNote();
    // A refused command tells the user in the status line, while the refused automatic start
    // leaves its trace in the log.
    EXPECT_EQ(rig.statusText(), QStringLiteral("Minutes are already being generated for this note."));
    rig.minutes.generateProtocolAfterTranscript(note);
    // Neither of the two refused starts may reach the model.
    EXPECT_EQ(rig.model.requests.size(), 1);
    EXPECT_TRUE(rig.log().contains("Minutes: skipped\n"));

    rig.model.answerAll();
    EXPECT_FALSE(rig.minutes.isRunning(note));
    EXPECT_TRUE(rig.text("Weekly.md").contains("- Venue"));
    // Once the run is done the next may start.
    rig.minutes.regenerateProtocolForOpenNote();
    rig.model.answerAll();
    // Two requests in all: the refused starts were dropped, not queued for later.
    EXPECT_EQ(rig.model.requests.size(), 2);
    EXPECT_TRUE(rig.text("Weekly.md").contains("- Rooms"));
    EXPECT_EQ(count(rig.text("Weekly.md"), "<!-- protokoll:"), 1);
}

// A thumb and a skin tone modifier: two code points and four UTF-16 units in a QString, but one
// character on screen.
const QString kThumb = QString::fromUtf8("\U0001F44D\U0001F3FD");
// The letter e and a combining accent: two UTF-16 units, one visible character.
const QString kAccent = QString::fromUtf8("e\u0301");

// The command's early ends: what the status says and whether the model was asked.
struct CommandCase
{
    const char *name;
    std::optional<QString> said; // the transcript's text; none: a note without transcript
    // False leaves the note on disk without opening it, so the command has nothing to work on.
    bool open;
    // True sets a recording running for a different note; it blocks the command all the same.
    bool recording;
    QString status;
    // 1 in the row where the run does start: its answer is not delivered, so the note is unchanged
    // there too.
    int requests;
};

class Command : public testing::TestWithParam<CommandCase>
{
};

TEST_P(Command, SaysWhyNothingIsGenerated)
{
    MinutesRig rig;
    // The recording line is part of the section but not of the source. If it counted, the row with
    // 39 characters would be long enough.
    const QString body = GetParam().said ? "# Call\n\n### Transcript\n\n_Recording from 01.12.2026_\n\n"
            + *GetParam().said + " <!-- /transkript -->\n"
                                         : QStringLiteral("# Call\n\nNo recording today.\n");
    const QString note = rig.write("Call.md", body.toUtf8());
    if (GetParam().open)
        rig.note.open(note);
    if (GetParam().recording)
        rig.recording.setRecording(rig.path("Other.md"), QDateTime::currentDateTime());
    rig.minutes.regenerateProtocolForOpenNote();
    EXPECT_EQ(rig.statusText(), GetParam().status);
    EXPECT_EQ(rig.model.requests.size(), GetParam().requests);
    EXPECT_EQ(rig.text("Call.md"), body);
}

// 39 and 40 characters, counted as the user sees them: the thumb and the accented e are one each.
const QString kSaid39 = QString(37, u'a') + kThumb + kAccent;
// The visible count is 38 + 1 + 1 = 40, while size() gives 38 + 4 + 2 = 44. For kSaid39 size()
// gives 43, so counting UTF-16 units would let that row through.
const QString kSaid40 = QString(38, u'a') + kThumb + kAccent;

INSTANTIATE_TEST_SUITE_P(Notes, Command,
    testing::Values(
        CommandCase { "noOpenNote", kSaid40, false, false, "Open a note first to generate minutes.", 0 },
        CommandCase { "recordingRuns", kSaid40, true, true, "Stop the running recording first.", 0 },
        CommandCase { "noTranscript", std::nullopt, true, false,
            QString::fromUtf8("No transcript in this note — nothing to summarize."), 0 },
        CommandCase { "source39Characters", kSaid39, true, false, "Transcript too short for minutes.", 0 },
        CommandCase {
            "source40Characters", kSaid40, true, false, QString::fromUtf8("Generating minutes …"), 1 }),
    [](const auto &row) { return std::string(row.param.name); });

// After a transcript: minutes only with the model switched on and available, silently.
struct AutomaticCase
{
    const char *name;
    // None is a setting that was never made, which has to act like off.
    std::optional<bool> enabled;
    bool available;
    // Whether a block is written; the log must say "skipped" exactly when it is not.
    bool block;
};

class Automatic : public testing::TestWithParam<AutomaticCase>
{
};

TEST_P(Automatic, MinutesOnlyWhenTheModelIsOnAndThere)
{
    MinutesRig rig;
    rig.config.localModelEnabled = GetParam().enabled;
    rig.model.isAvailable = GetParam().available;
    const QString note = rig.write("Weekly.md", twoTranscripts());
    // Queued in the rows that expect no run as well, so that a run started by mistake would write
    // its block and be noticed.
    rig.model.answers = { TableModel::reply("TOPICS: Venue") };
    // The note is not opened here: the automatic run works from the path alone.
    rig.minutes.generateProtocolAfterTranscript(note);
    rig.model.answerAll();
    EXPECT_EQ(rig.text("Weekly.md").contains("**Topics**\n- Venue\n"), GetParam().block);
    EXPECT_EQ(rig.log().contains(QString::fromUtf8("Minutes: skipped\n")), !GetParam().block);
    // Nothing is shown in either outcome, even when a block was written.
    EXPECT_TRUE(rig.statusText().isEmpty()) << rig.statusText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Settings, Automatic,
    testing::Values(AutomaticCase { "onAndAvailable", true, true, true },
        AutomaticCase { "onButUnavailable", true, false, false },
        AutomaticCase { "absentMeansOff", std::nullopt, true, false },
        AutomaticCase { "off", false, true, false }),
    [](const auto &row) { return std::string(row.param.name); });

// Long transcripts: one request per piece and one that merges their answers.
struct SummaryCase
{
    const char *name;
    QString source;
    // In the order of the requests: first the pieces, then the merging one if there is one.
    std::vector<LanguageModelResult> answers;
    // How each prompt has to begin, in order. The length of the list is also the expected number
    // of requests.
    QStringList openings;
    // None when the summary fails; the callback then has to bring an error text instead.
    std::optional<QString> minutes;
};

class Summarizing : public testing::TestWithParam<SummaryCase>
{
};

TEST_P(Summarizing, OneRequestPerPieceThenOneToCondense)
{
    MinutesRig rig;
    rig.model.answers.assign(GetParam().answers.begin(), GetParam().answers.end());
    std::optional<QString> minutes;
    QString error;
    // Tells a callback that never came from one that came without minutes, as both leave minutes
    // empty.
    bool done = false;
    // The callback writes to locals by reference, so it has to come before the test body ends;
    // answerAll below brings it about.
    rig.minutes.summarizeTranscript(
        GetParam().source, [&](const std::optional<QString> &text, const QString &why) {
            done = true;
            minutes = text;
            error = why;
        });
    rig.model.answerAll();
    ASSERT_TRUE(done);
    EXPECT_EQ(minutes, GetParam().minutes);
    EXPECT_EQ(error.isEmpty(), GetParam().minutes.has_value());
    ASSERT_EQ(rig.model.requests.size(), GetParam().openings.size());
    for (qsizetype i = 0; i < GetParam().openings.size(); ++i)
        EXPECT_TRUE(rig.model.requests[i].user.startsWith(GetParam().openings[i])) << i;
}

const QString kWhole = QStringLiteral("Here is the transcript of a meeting.");
const QString kCondense = QStringLiteral("Below are several partial minutes");

// The limit is 6000 characters with the blank line counted: 2999 + 2 + 2999 is 6000 and stays
// whole, 3000 + 2 + 2999 is 6001 and becomes two pieces. The 7000 characters without a paragraph
// break go out in one request, as cuts fall between paragraphs. In the last row the second piece
// fails, so no merging request follows and the first answer is not passed on as minutes.
INSTANTIATE_TEST_SUITE_P(Sources, Summarizing,
    testing::Values(SummaryCase { "exactly6000", QString(2999, u'a') + "\n\n" + QString(2999, u'b'),
                        { TableModel::reply("A") }, { kWhole }, "A" },
        SummaryCase { "justOverInParagraphs", QString(3000, u'a') + "\n\n" + QString(2999, u'b'),
            { TableModel::reply("A"), TableModel::reply("B"), TableModel::reply("C") },
            { "Here is part 1 of 2 of a meeting transcript.", "Here is part 2 of 2 of a meeting transcript.",
                kCondense },
            "C" },
        SummaryCase {
            "oneParagraphOf7000", QString(7000, u'a'), { TableModel::reply("A") }, { kWhole }, "A" },
        SummaryCase { "firstErrorEndsIt", QString(3000, u'a') + "\n\n" + QString(2999, u'b'),
            { TableModel::reply("A"), TableModel::failure("gone") },
            { "Here is part 1 of 2", "Here is part 2 of 2" }, std::nullopt }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(MeetingMinutes, CondensingRequestHoldsThePartialMinutesInOrder)
{
    MinutesRig rig;
    rig.model.answers
        = { TableModel::reply("TOPICS: A"), TableModel::reply("TOPICS: B"), TableModel::reply("C") };
    rig.minutes.summarizeTranscript(
        QString(3000, u'a') + "\n\n" + QString(2999, u'b'), [](auto &&, auto &&) {});
    rig.model.answerAll();
    ASSERT_EQ(rig.model.requests.size(), 3);
    // The partial answers go in as the model gave them, joined by a rule in the order of the
    // pieces.
    EXPECT_EQ(rig.model.requests[2].user, MinutesPrompts::condensePrompt("TOPICS: A\n\n---\n\nTOPICS: B"));
    // The second piece holds its own paragraph alone; the blank line at the cut belongs to neither
    // piece.
    EXPECT_TRUE(rig.model.requests[1].user.endsWith("Transcript:\n" + QString(2999, u'b')));
}

} // namespace
} // namespace mirvo
