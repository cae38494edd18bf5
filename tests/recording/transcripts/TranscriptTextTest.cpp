/*
 * Pins down the text rules that transcripts in notes rely on: tokens, placeholder lines,
 * durations, paragraphs, headings, finding a section and the origin line. Most groups pair a table
 * of cases with one parameterised test that compares the exact text. The pieces depend on each
 * other in the notes: a token written into a placeholder line is what a later search looks for,
 * and the encoded link in an origin line is how a section is matched to its recording. Tests that
 * depend on the language or the display locale build a TranscriptRig first.
 */
#include "recording/transcripts/TranscriptText.h"
#include "recording/transcripts/RecordingNames.h"
#include "recording/transcripts/TranscriptStatus.h"

#include "TranscriptRig.h"

#include <QTimeZone>

namespace mirvo {
namespace {

using test::TranscriptRig;

TEST(TranscriptToken, IsTheMillisecondsSince1970)
{
    // The odd 123 milliseconds would be lost if the token were cut to seconds, and the explicit
    // UTC keeps the machine's time zone out of it.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1752400800123, QTimeZone::utc());
    EXPECT_EQ(TranscriptText::newTranscriptToken(at), "1752400800123");
}

struct TokenCase
{
    const char *name;
    const char *text;
    // none: the search must report no token at all, not an empty one.
    std::optional<const char *> token;
};

class LastTranscriptToken : public testing::TestWithParam<TokenCase>
{
};

TEST_P(LastTranscriptToken, FindsTheOneNearestTheEnd)
{
    const auto found = TranscriptText::lastTranscriptToken(QString::fromUtf8(GetParam().text));
    if (GetParam().token)
        EXPECT_EQ(found, QString::fromUtf8(*GetParam().token));
    else
        EXPECT_FALSE(found) << found->toStdString();
}

// The last "{{transcript:" decides alone. In "lastEmptyHidesEarlier" it holds nothing, and the
// search does not go back to the 1 before it. The template marker {{transcript}} has no colon and
// does not count.
INSTANTIATE_TEST_SUITE_P(Cases, LastTranscriptToken,
    testing::Values(TokenCase { "two", "_a {{transcript:111}}_\ntext\n_b {{transcript:222}}_\n", "222" },
        TokenCase { "empty", "_a {{transcript:}}_\n", std::nullopt },
        TokenCase { "unclosed", "_a {{transcript:333_\n", std::nullopt },
        TokenCase { "lastEmptyHidesEarlier", "{{transcript:1}} {{transcript:}}", std::nullopt },
        TokenCase { "none", "# Note\n{{transcript}}\n", std::nullopt }),
    [](const auto &row) { return std::string(row.param.name); });

// Every status of the placeholder line, byte for byte, in both languages.
struct StatusCase
{
    const char *name;
    TranscriptStatus status;
    // Goes into the text of those statuses that have room for it: a path, a reason or an error
    // message. Empty for the others.
    const char *detail;
    const char *language;
    const char *line;
};

class PlaceholderLine : public testing::TestWithParam<StatusCase>
{
};

TEST_P(PlaceholderLine, ReadsAsWritten)
{
    const StatusCase &c = GetParam();
    TranscriptRig rig;
    // Overrides the English the rig has just set, so it has to follow the rig; the rig's
    // destructor restores English.
    Localization::setActiveLanguage(QString::fromLatin1(c.language));
    const QString status = transcriptStatusText(c.status, QString::fromUtf8(c.detail));
    EXPECT_EQ(TranscriptText::placeholderLine(status, "1752400800000").toStdString(), c.line);
}

// The line is wrapped in underscores for emphasis and has to stay one line, so a failure detail is
// cleaned first: "exit_code 3\nsee log" turns into "exit-code 3 see log". A raw underscore or line
// feed could end the emphasis or split the token from its status.
INSTANTIATE_TEST_SUITE_P(Statuses, PlaceholderLine,
    testing::Values(StatusCase { "ready", TranscriptStatus::readyToRecord, "", "en",
                        "_Ready to record … {{transcript:1752400800000}}_" },
        StatusCase { "recording", TranscriptStatus::recording, "", "en",
            "_Recording … {{transcript:1752400800000}}_" },
        StatusCase { "running", TranscriptStatus::transcriptionRunning, "", "en",
            "_Transcription running … {{transcript:1752400800000}}_" },
        StatusCase { "pending", TranscriptStatus::transcriptionPending, "", "en",
            "_Transcription pending — File → “Transcribe recording” {{transcript:1752400800000}}_" },
        StatusCase { "cancelled", TranscriptStatus::recordingCancelled, "", "en",
            "_Recording cancelled {{transcript:1752400800000}}_" },
        StatusCase { "elsewhere", TranscriptStatus::recordingIsAt, "/tmp/take.m4a", "en",
            "_Recording is at /tmp/take.m4a {{transcript:1752400800000}}_" },
        StatusCase { "silent", TranscriptStatus::noAudio, "no frames", "en",
            "_Recording contained no audio (no frames) {{transcript:1752400800000}}_" },
        StatusCase { "helperMissing", TranscriptStatus::helperMissing, "", "en",
            "_Transcription not possible — whisper-cli missing {{transcript:1752400800000}}_" },
        StatusCase { "noModel", TranscriptStatus::noModel, "", "en",
            "_No model loaded — Settings → Transcription {{transcript:1752400800000}}_" },
        StatusCase { "failed", TranscriptStatus::transcriptionFailed, "exit_code 3\nsee log", "en",
            "_Transcription failed: exit-code 3 see log — File → “Transcribe recording” "
            "{{transcript:1752400800000}}_" },
        StatusCase { "runningGerman", TranscriptStatus::transcriptionRunning, "", "de",
            "_Transkription läuft … {{transcript:1752400800000}}_" },
        StatusCase { "failedGerman", TranscriptStatus::transcriptionFailed, "kaputt", "de",
            "_Transkription fehlgeschlagen: kaputt — Datei → „Aufnahme transkribieren“ "
            "{{transcript:1752400800000}}_" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(FailureMessage, IsOneShortLineWithoutMarkers)
{
    // The ends are trimmed, the CR LF pair becomes one space and the underscore a hyphen. Removing
    // the inner "<!--" from "<!<!----" leaves another "<!--", so removal has to repeat. The two
    // spaces left around the removed mark stay.
    EXPECT_EQ(cleanedFailureMessage("  bad\r\nthing_here <!<!---- /transkript -->  "),
        "bad thing-here  /transkript");
    const QString longText = QString(200, u'x');
    const QString cut = cleanedFailureMessage(longText);
    // The limit is 140 characters with the ellipsis counted in: 139 from the text plus one.
    EXPECT_EQ(cut, QString(139, u'x') + "…");
    // Cleaning twice changes nothing: the pipeline and the placeholder may both clean.
    EXPECT_EQ(cleanedFailureMessage(cut), cut);
    // Exactly 140 characters still fit and are not cut.
    EXPECT_EQ(cleanedFailureMessage(QString(140, u'y')), QString(140, u'y'));
}

struct DurationCase
{
    const char *name;
    double seconds;
    // Expected from durationText: minutes and seconds, with hours in front from one hour on.
    const char *duration;
    // Expected from secondsText: seconds with one decimal for short times, whole minutes and
    // seconds for longer ones, without hours.
    const char *took;
};

class DurationTexts : public testing::TestWithParam<DurationCase>
{
};

TEST_P(DurationTexts, RoundToWholeSecondsBeforeSplitting)
{
    // secondsText is expected to write a decimal comma, which comes from the locale and not from
    // the active language.
    test::ScopedLocale locale("de_DE.UTF-8");
    EXPECT_EQ(TranscriptText::durationText(GetParam().seconds).toStdString(), GetParam().duration);
    EXPECT_EQ(TranscriptText::secondsText(GetParam().seconds).toStdString(), GetParam().took);
}

// Rounding comes before splitting: 119.6 becomes 120 and reads 2:00, where splitting first would
// give 1:60. 59.96 is still shown in seconds and rounds to "60,0 s", while durationText already
// says 1:00. 3723 seconds are 1:02:03 in one form and 62:03 min in the other, since 62 × 60 + 3 =
// 3723. A negative length is held at 0:00 by durationText but keeps its sign in secondsText.
INSTANTIATE_TEST_SUITE_P(Cases, DurationTexts,
    testing::Values(DurationCase { "zero", 0, "0:00", "0,0 s" },
        DurationCase { "underAMinute", 12.46, "0:12", "12,5 s" },
        DurationCase { "justUnder", 59.4, "0:59", "59,4 s" },
        DurationCase { "roundsUpToAMinute", 59.5, "1:00", "59,5 s" },
        DurationCase { "secondsTextStaysShort", 59.96, "1:00", "60,0 s" },
        DurationCase { "minuteAndAHalf", 90, "1:30", "1:30 min" },
        DurationCase { "neverSixtySeconds", 119.6, "2:00", "2:00 min" },
        DurationCase { "roundsUpToAnHour", 3599.5, "1:00:00", "60:00 min" },
        DurationCase { "hourAndMore", 3723.2, "1:02:03", "62:03 min" },
        DurationCase { "negative", -3, "0:00", "-3,0 s" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(TranscriptParagraphs, JoinLinesUntilASentenceEndsPast400Characters)
{
    // 398 letters and a full stop make 399 characters, one short of the length at which a sentence
    // end closes a paragraph; long400 reaches it exactly.
    const QString short399 = QString(398, u'a') + ".";
    const QString long400 = QString(399, u'b') + "!";
    EXPECT_EQ(TranscriptText::transcriptParagraphs(short399 + "\n  Next.\n"), short399 + " Next.");
    // The empty line in the input is not what makes the break; the 400 characters ending in "!"
    // are. "Next…" ends a sentence too but is far too short, so "more" joins it.
    EXPECT_EQ(
        TranscriptText::transcriptParagraphs(long400 + "\n\nNext…\nmore\n"), long400 + "\n\nNext… more");
    // A paragraph closes only at a sentence end, however long it grows.
    EXPECT_EQ(TranscriptText::transcriptParagraphs(QString(450, u'c') + "\nand on"),
        QString(450, u'c') + " and on");
    // Characters, not UTF-16 units: 399 umlauts written decomposed are still 399.
    const QString decomposed = QString(398, u'o') + QString(QChar(0x0308)) + "?";
    // 398 letters, one combining mark and "?" are 400 UTF-16 units but 399 characters. Counting
    // units would close the paragraph here and put an empty line before the x.
    EXPECT_EQ(TranscriptText::transcriptParagraphs(decomposed + "\nx"), decomposed + " x");
    // Text of nothing but white space comes back unchanged instead of becoming empty.
    EXPECT_EQ(TranscriptText::transcriptParagraphs(" \n\n "), " \n\n ");
}

struct HeadingCase
{
    // May still carry its line feed and outer spaces, as when cut straight out of a note.
    const char *line;
    bool transcript;
    bool recording;
};

class HeadingLines : public testing::TestWithParam<HeadingCase>
{
};

TEST_P(HeadingLines, AreRecognised)
{
    EXPECT_EQ(
        TranscriptText::isTranscriptHeadingLine(QString::fromUtf8(GetParam().line)), GetParam().transcript);
    EXPECT_EQ(
        TranscriptText::isRecordingHeadingLine(QString::fromUtf8(GetParam().line)), GetParam().recording);
}

// A transcript heading may have any of the levels shown and needs no space after the hashes, but
// the word must match in case and stand alone. A recording heading needs exactly three hashes and
// something after the word, so "### Recording" and "## Recording 10:00" are both refused. Without
// a name function the cases are numbered, so new rows belong at the end if the numbers are to
// stay.
INSTANTIATE_TEST_SUITE_P(Cases, HeadingLines,
    testing::Values(HeadingCase { "### Transcript\n", true, false },
        HeadingCase { "  #Transkript  ", true, false }, HeadingCase { "###### Transcript", true, false },
        HeadingCase { "## transcript", false, false },
        HeadingCase { "## Transcript of the call", false, false }, HeadingCase { "Transcript", false, false },
        HeadingCase { "### Recording 10:00", false, true },
        HeadingCase { " ### Aufnahme 09:30\n", false, true }, HeadingCase { "### Recording", false, false },
        HeadingCase { "## Recording 10:00", false, false }));

struct SectionCase
{
    const char *name;
    const char *text;
    // none: no section may be found, although the text comes close to having one.
    std::optional<const char *> section; // the text of the section found
};

class TranscriptSection : public testing::TestWithParam<SectionCase>
{
};

TEST_P(TranscriptSection, IsTheClosedSectionThatLinksTheRecording)
{
    const QString text = QString::fromUtf8(GetParam().text);
    // The path serves for its file name alone; the test creates no file there. The space and
    // brackets in the name make the link's encoding matter.
    const auto found = TranscriptText::transcriptSection("/v/Meeting (2).m4a", text);
    if (!GetParam().section) {
        EXPECT_FALSE(found);
        return;
    }
    ASSERT_TRUE(found);
    // The range runs from the start of the heading line through the closing marker and leaves out
    // the line feed after it.
    EXPECT_EQ(text.mid(found->range.location, found->range.length).toStdString(), *GetParam().section);
    // The heading comes back without the two spaces that follow it in the note, while the range
    // above still includes them.
    EXPECT_EQ(found->heading, "### Transcript");
}

// The link must be percent-encoded, "Meeting%20%282%29.m4a", because a bare bracket would end a
// Markdown link early. Heading, link and closing marker must then follow in that order with no
// other heading or closing marker between them; otherwise a replacement could swallow text that
// belongs to another section. With the link at the very start there is nothing before it to
// search, and the answer is none.
INSTANTIATE_TEST_SUITE_P(Cases, TranscriptSection,
    testing::Values(
        SectionCase { "found",
            "# Meeting\n\n### Transcript  \n\n_Recording from x · [Listen to "
            "recording](Meeting%20%282%29.m4a)_\n\n"
            "**A:** Hello <!-- /transkript -->\nAfter\n",
            "### Transcript  \n\n_Recording from x · [Listen to recording](Meeting%20%282%29.m4a)_\n\n"
            "**A:** Hello <!-- /transkript -->" },
        SectionCase { "rawNameIsNoLink",
            "### Transcript\n\n_[Listen to recording](Meeting (2).m4a)_\n\nHi <!-- /transkript -->",
            std::nullopt },
        SectionCase { "notClosed", "### Transcript\n\n_[a](Meeting%20%282%29.m4a)_\n\nHi\n", std::nullopt },
        SectionCase { "headingBeforeTheEnd",
            "### Transcript\n\n_[a](Meeting%20%282%29.m4a)_\n\nHi\n## Later\n<!-- /transkript -->",
            std::nullopt },
        SectionCase { "linkInTheHeading",
            "### Transcript [a](Meeting%20%282%29.m4a)\n\nHi <!-- /transkript -->", std::nullopt },
        SectionCase { "headingOfAnEarlierSection",
            "### Transcript\n\nOld <!-- /transkript -->\n\n_[a](Meeting%20%282%29.m4a)_\n\nHi <!-- "
            "/transkript -->",
            std::nullopt },
        SectionCase {
            "noHeading", "Intro\n_[a](Meeting%20%282%29.m4a)_\n\nHi <!-- /transkript -->", std::nullopt },
        SectionCase { "linkAtTheStart", "](Meeting%20%282%29.m4a) <!-- /transkript -->", std::nullopt }),
    [](const auto &row) { return std::string(row.param.name); });

struct OriginCase
{
    const char *name;
    // none: the part is left out together with its separator; the same goes for the model and the
    // link.
    std::optional<double> seconds;
    std::optional<const char *> model;
    std::optional<const char *> linked;
    const char *line;
};

class OriginLine : public testing::TestWithParam<OriginCase>
{
};

TEST_P(OriginLine, JoinsWhatIsKnown)
{
    const OriginCase &c = GetParam();
    TranscriptRig rig;
    // Built as local time, so the line shows 09:05 in whatever zone the test runs.
    const QDateTime recorded(QDate(2026, 7, 13), QTime(9, 5));
    const auto model = c.model ? std::optional(QString::fromUtf8(*c.model)) : std::nullopt;
    const auto linked = c.linked ? std::optional(QString::fromUtf8(*c.linked)) : std::nullopt;
    EXPECT_EQ(TranscriptText::originLine(recorded, c.seconds, model, linked).toStdString(), c.line);
}

// The model loses its folder, the "ggml-" in front and the ".bin" at the end, while the inner dot
// of "base.en" stays. An underscore in the file name switches the emphasis to asterisks, as the
// name would otherwise clash with the wrapping underscores. Other characters are encoded as UTF-8
// bytes, so "Ü" becomes %C3%9C and "#" becomes %23.
INSTANTIATE_TEST_SUITE_P(Cases, OriginLine,
    testing::Values(OriginCase { "everything", 61.4, "/models/ggml-large-v3.bin", "Meeting (2).m4a",
                        "_Recording from 13.07.2026, 09:05 · Duration 1:01 · Model large-v3 · "
                        "[Listen to recording](Meeting%20%282%29.m4a)_" },
        OriginCase {
            "dateOnly", std::nullopt, std::nullopt, std::nullopt, "_Recording from 13.07.2026, 09:05_" },
        OriginCase { "modelKeepsInnerDots", std::nullopt, "ggml-base.en.bin", std::nullopt,
            "_Recording from 13.07.2026, 09:05 · Model base.en_" },
        OriginCase { "underscoreInTheName", 5, std::nullopt, "Team_Call.m4a",
            "*Recording from 13.07.2026, 09:05 · Duration 0:05 · [Listen to recording](Team_Call.m4a)*" },
        OriginCase { "umlautEncoded", std::nullopt, std::nullopt, "Über #1.m4a",
            "_Recording from 13.07.2026, 09:05 · [Listen to recording](%C3%9Cber%20%231.m4a)_" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(OriginLine, ReadsTheRecordingFile)
{
    TranscriptRig rig;
    // Holds WAV data in spite of its name: 3 s at 16000 samples per second, 48000 samples in all.
    const QString audio = rig.recording("Meeting.m4a", 3);
    const QString kept = TranscriptText::transcriptOrigin(audio, std::nullopt, true);
    // Just the end is compared, because the test does not fix the date at the front.
    EXPECT_TRUE(kept.endsWith(" · Duration 0:03 · [Listen to recording](Meeting.m4a)_"))
        << kept.toStdString();
    // With false as the last argument the link is left out, so the line ends with the model.
    const QString notKept = TranscriptText::transcriptOrigin(audio, "ggml-small.bin", false);
    EXPECT_TRUE(notKept.endsWith(" · Duration 0:03 · Model small_")) << notKept.toStdString();
    EXPECT_EQ(TranscriptText::audioDuration(audio), 3.0);
    // The content decides, not the extension: text under an .m4a name has no duration, which is
    // different from a duration of zero.
    EXPECT_FALSE(TranscriptText::audioDuration(rig.write("Text.m4a", "not audio")));
}

} // namespace
} // namespace mirvo
