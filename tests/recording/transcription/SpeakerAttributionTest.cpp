/*
 * Covers the text side of speaker detection with tables of inputs and expected results; no program
 * is run and no file is read. Helper output is first parsed into spans of start, end and speaker
 * number, and those spans are then laid over the transcript's segments to write one paragraph per
 * change of speaker. The remaining tests read attendee names from a note and derive or check the
 * speaker count.
 */
#include "recording/transcription/SpeakerAttribution.h"
#include "recording/transcription/Diarization.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

struct ParseCase
{
    const char *name;
    QString output;
    QList<SpeakerSegment> spans;
};

class ParseDiarization : public testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseDiarization, ReadsTheSpanLines)
{
    EXPECT_EQ(Diarization::parseDiarization(GetParam().output), GetParam().spans);
}

// The word's case, the separator before the number and the blanks around the dashes may vary, and
// text after the number is ignored. Spans stay in the order of the output, even when their times
// run backwards.
INSTANTIATE_TEST_SUITE_P(Outputs, ParseDiarization,
    testing::Values(ParseCase { "Underscore", "0.318 -- 6.865 speaker_00\n", { { 0.318, 6.865, 0 } } },
        ParseCase { "BlankAndCase", "12 -- 15.5 Speaker 03", { { 12, 15.5, 3 } } },
        ParseCase {
            "HyphenNoBlanks", "progress 40%\r\n1.0--2.0 SPEAKER-10 extra\r\nnoise\n", { { 1, 2, 10 } } },
        ParseCase {
            "OrderKeptUnsorted", "5 -- 6 speaker_01\n1 -- 2 speaker_00\n", { { 5, 6, 1 }, { 1, 2, 0 } } },
        ParseCase { "NoSpans", "Started\nDone\n", {} }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(SpeakerCount, CountsDistinctSpeakers)
{
    // Distinct numbers are counted, not the highest one: speakers 2, 0 and 2 make two, although
    // the highest number would suggest three.
    EXPECT_EQ(Diarization::speakerCount({ { 0, 1, 2 }, { 1, 2, 0 }, { 2, 3, 2 } }), 2);
    EXPECT_EQ(Diarization::speakerCount({}), 0);
}

struct AttributionCase
{
    const char *name;
    QList<TranscriptSegment> transcript;
    QList<SpeakerSegment> spans;
    // Empty when no labels can be given: without segments, without spans, or when no segment
    // overlaps a span.
    std::optional<QString> text;
};

class AttributeSpeakers : public testing::TestWithParam<AttributionCase>
{
};

TEST_P(AttributeSpeakers, WritesParagraphsPerSpeaker)
{
    EXPECT_EQ(
        SpeakerAttribution::attributeSpeakers(GetParam().transcript, GetParam().spans), GetParam().text);
}

// Labels follow the first speech, so helper speaker 7 becomes Speaker 1 and speaker 2 becomes
// Speaker 2. Overlap is summed per speaker: in the second case speaker 0 has 3 + 3 = 6 seconds and
// beats speaker 1 with one longer span of 4. In the gap case "a" lies before the first span and
// takes the first speaker found, 4, while "c" from 5 to 6 keeps the speaker of "b".
INSTANTIATE_TEST_SUITE_P(Transcripts, AttributeSpeakers,
    testing::Values(AttributionCase { "NumberedInOrderOfFirstSpeech",
                        { { 0, 2, "Hallo." }, { 2, 4, "Wie geht's?" }, { 4, 6, "Gut." }, { 6, 8, "Schön." } },
                        { { 0, 4, 7 }, { 4, 6, 2 }, { 6, 8, 7 } },
                        "**Speaker 1:** Hallo. Wie geht's?\n\n**Speaker 2:** Gut.\n\n**Speaker 1:** Schön." },
        AttributionCase { "LargestTotalOverlapWins", { { 0, 10, "Eins." } },
            { { 0, 3, 0 }, { 3, 7, 1 }, { 7, 10, 0 } }, "**Speaker 1:** Eins." },
        AttributionCase { "GapTakesThePreviousAndStartTakesTheFirst",
            { { 0, 1, "a" }, { 2, 3, "b" }, { 5, 6, "c" }, { 8, 9, "d" } }, { { 2, 3, 4 }, { 8, 9, 5 } },
            "**Speaker 1:** a b c\n\n**Speaker 2:** d" },
        AttributionCase { "NoOverlapAtAll", { { 0, 1, "a" } }, { { 5, 6, 0 } }, std::nullopt },
        AttributionCase { "NoSegments", {}, { { 0, 1, 0 } }, std::nullopt },
        AttributionCase { "NoSpans", { { 0, 1, "a" } }, {}, std::nullopt }),
    [](const auto &row) { return std::string(row.param.name); });

struct AttendeeCase
{
    const char *name;
    QString note;
    QStringList names;
};

class Attendees : public testing::TestWithParam<AttendeeCase>
{
};

TEST_P(Attendees, ReadsTheAttendeeLine)
{
    EXPECT_EQ(SpeakerAttribution::attendees(GetParam().note), GetParam().names);
}

// Blank entries between commas are dropped, repeated names are kept. The word must open its line,
// apart from bold marks, so a bullet before it hides the list. The last case puts 30 lines in
// front, which places the names just beyond the part that is searched.
INSTANTIATE_TEST_SUITE_P(Notes, Attendees,
    testing::Values(AttendeeCase { "BoldGerman", "# Jour fixe\n**Teilnehmer:** Anna, Ben,  , Carla\n",
                        { "Anna", "Ben", "Carla" } },
        AttendeeCase { "EnglishDuplicatesKept", "attendees: Anna, Anna", { "Anna", "Anna" } },
        AttendeeCase { "WithoutColonTheSearchGoesOn", "Attendees Anna\nTeilnehmer: Ben", { "Ben" } },
        AttendeeCase { "BulletBeforeTheWord", "- Teilnehmer: Anna", {} },
        AttendeeCase { "Line31IsTooLate", QString("x\n").repeated(30) + "Teilnehmer: Anna", {} }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(ReassignSpeakers, DefaultCountAndTypedCounts)
{
    // Two is the lower limit of the default: one attendee or none still gives 2, three give 3.
    EXPECT_EQ(SpeakerAttribution::defaultSpeakerCount("Teilnehmer: Anna"), 2);
    EXPECT_EQ(SpeakerAttribution::defaultSpeakerCount("Teilnehmer: A, B, C"), 3);
    EXPECT_EQ(SpeakerAttribution::defaultSpeakerCount(""), 2);
    for (const char *accepted : { " 3 ", "+3", "3" })
        EXPECT_EQ(SpeakerAttribution::parseSpeakerCount(accepted), 3) << accepted;
    // 20 is the highest count accepted; 0 and 21 below lie just outside the range.
    EXPECT_EQ(SpeakerAttribution::parseSpeakerCount("20"), 20);
    for (const char *refused : { "0", "21", "drei", "", "-1" })
        EXPECT_EQ(SpeakerAttribution::parseSpeakerCount(refused), std::nullopt) << refused;
}

} // namespace
} // namespace mirvo
