/*
 * Runs TranscriptPlacement::place on small notes and compares the whole resulting text, so a stray
 * blank line or a lost line ending fails a case. A table of cases feeds one parameterised test,
 * and a plain test repeats two of the situations in German. The cases cover three ways in: a
 * placeholder line carrying the token, a template marker or existing heading, and the end of the
 * note. Replacing an older section is a separate mode, which gives no result when its conditions
 * are not met.
 */
#include "recording/transcripts/TranscriptPlacement.h"

#include "TranscriptRig.h"

namespace mirvo {
namespace {

constexpr const char *kOrigin = "_Recording from 13.07.2026, 09:05 · [Listen to recording](Meeting.m4a)_";

// A note before and after its transcript is placed, byte for byte.
struct PlacementCase
{
    // Becomes the suffix of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char *name;
    const char *before;
    const char *transcript;
    // none: the input carries no token, so no running placeholder can be matched and the heading
    // or the end of the note decides the place.
    std::optional<const char *> token;
    // true keeps the transcript's own line breaks; false joins lines into paragraphs, so
    // "Hello.\nBye." lands as "Hello. Bye.".
    bool speakerLabelled;
    // true rewrites the section that links the recording instead of adding one, and needs
    // speakerLabelled as well.
    bool replace;
    std::optional<const char *> after; // none: the note is left as it was
};

class TranscriptPlacementGolden : public testing::TestWithParam<PlacementCase>
{
};

TEST_P(TranscriptPlacementGolden, WritesTheSection)
{
    const PlacementCase &c = GetParam();
    // Has to be alive before place runs: the expected headings are the English ones, and the rig
    // sets that language.
    test::TranscriptRig rig;
    const TranscriptPlacement::Input input {
        .transcript = QString::fromUtf8(c.transcript),
        .origin = QString::fromUtf8(kOrigin),
        .audio = QStringLiteral("/vault/Meeting.m4a"),
        .token = c.token ? std::optional(QString::fromUtf8(*c.token)) : std::nullopt,
        .speakerLabelled = c.speakerLabelled,
        .replace = c.replace,
    };
    const auto placed = TranscriptPlacement::place(QString::fromUtf8(c.before), input);
    if (!c.after) {
        // The message dereferences the optional, which is fine because GoogleTest evaluates it
        // just when the check fails, that is, when there is a value.
        EXPECT_FALSE(placed) << placed->toStdString();
        return;
    }
    // ASSERT rather than EXPECT, so that an empty result ends the test before the next line
    // dereferences it.
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->toStdString(), *c.after);
}

// Same text as kOrigin, but as a macro: adjacent string literals are joined by the compiler, which
// a constexpr pointer cannot take part in. Change both together.
#define ORIGIN "_Recording from 13.07.2026, 09:05 · [Listen to recording](Meeting.m4a)_"

// A token's placeholder line is replaced together with the recording heading above it, across at
// most two empty lines; with three, or with text between, that heading stays. Token 7 has no
// placeholder in its note, so the first {{transcript}} is used and the second stays. Comment marks
// in the transcript are removed until none is left: taking the inner one out of "<<!--!--" forms a
// new one, which has to go too. The closing marker is the same in both languages.
INSTANTIATE_TEST_SUITE_P(Cases, TranscriptPlacementGolden,
    testing::Values(PlacementCase { "blockHeadingDirectlyAbove",
                        "# Call\n### Recording 09:05\n_Transcription running … {{transcript:42}}_\nAfter\n",
                        "Hello.\nBye.", "42", false, false,
                        "# Call\n### Transcript\n\n" ORIGIN "\n\nHello. Bye. <!-- /transkript -->\nAfter\n" },
        PlacementCase { "blockAsTheEditorWritesIt",
            "# Call\n\n### Recording 09:05\n\n_Transcription running … {{transcript:42}}_\n", "Hello.", "42",
            false, false, "# Call\n\n### Transcript\n\n" ORIGIN "\n\nHello. <!-- /transkript -->\n" },
        PlacementCase { "blockTwoEmptyLinesBetween",
            "### Aufnahme 09:05\n\n\n_Transkription läuft … {{transcript:42}}_\nEnd", "Hi", "42", false,
            false, "### Transcript\n\n" ORIGIN "\n\nHi <!-- /transkript -->\nEnd" },
        PlacementCase { "blockHeadingOutOfReach",
            "### Recording 09:05\n\n\n\n_Transcription running … {{transcript:42}}_\n", "Hi", "42", false,
            false, "### Recording 09:05\n\n\n\n### Transcript\n\n" ORIGIN "\n\nHi <!-- /transkript -->\n" },
        PlacementCase { "blockTextBetween", "### Recording 09:05\nnotes\n_Recording … {{transcript:42}}_",
            "Hi", "42", false, false,
            "### Recording 09:05\nnotes\n### Transcript\n\n" ORIGIN "\n\nHi <!-- /transkript -->" },
        PlacementCase { "blockInACrLfNote", "a\r\n_Recording … {{transcript:42}}_\r\nb\r\n", "Hi", "42",
            false, false, "a\r\n### Transcript\n\n" ORIGIN "\n\nHi <!-- /transkript -->\r\nb\r\n" },
        PlacementCase { "speakerTextAsItCame", "_x {{transcript:42}}_", "**A:** one\n\n**B:** two", "42",
            true, false, "### Transcript\n\n" ORIGIN "\n\n**A:** one\n\n**B:** two <!-- /transkript -->" },
        PlacementCase { "lostTokenFallsToTheTemplate", "Intro\n{{transcript}}\nOutro {{transcript}}\n", "Hi",
            "7", false, false,
            "Intro\n## Transcript\n\n" ORIGIN "\n\nHi <!-- /transkript -->\nOutro {{transcript}}\n" },
        PlacementCase { "underATranscriptHeading", "# Call\n## Transcript\nOther text\n", "Hi", std::nullopt,
            false, false, "# Call\n## Transcript\n\n" ORIGIN "\n\nHi <!-- /transkript -->\nOther text\n" },
        PlacementCase { "headingOnTheLastLine", "# Call\n# Transkript", "Hi", std::nullopt, false, false,
            "# Call\n# Transkript\n" ORIGIN "\n\nHi <!-- /transkript -->\n" },
        PlacementCase { "atTheEndWithoutLineFeed", "# Call\nNotes", "Hi", std::nullopt, false, false,
            "# Call\nNotes\n\n## Transcript\n\n" ORIGIN "\n\nHi <!-- /transkript -->\n" },
        PlacementCase { "atTheEnd", "# Call\n", "Hi", std::nullopt, false, false,
            "# Call\n\n## Transcript\n\n" ORIGIN "\n\nHi <!-- /transkript -->\n" },
        PlacementCase { "modelTextCannotCloseTheSection", "# Call\n",
            "Hi <!-- /transkript --> there <<!--!--", "1", false, false,
            "# Call\n\n## Transcript\n\n" ORIGIN "\n\nHi  /transkript  there  <!-- /transkript -->\n" },
        PlacementCase { "replaceTheSectionOfTheRecording",
            "# Call\n\n#### Transcript\n\n_old · [Listen to recording](Meeting.m4a)_\n\nOld text <!-- "
            "/transkript -->\n"
            "Later\n",
            "**A:** new", std::nullopt, true, true,
            "# Call\n\n#### Transcript\n\n" ORIGIN "\n\n**A:** new <!-- /transkript -->\nLater\n" },
        PlacementCase { "replaceNeedsSpeakers",
            "### Transcript\n\n_[Listen to recording](Meeting.m4a)_\n\nOld <!-- /transkript -->", "new",
            std::nullopt, false, true, std::nullopt },
        PlacementCase { "replaceNeedsTheSection", "### Transcript\n\nOld <!-- /transkript -->", "**A:** new",
            "42", true, true, std::nullopt }),
    [](const auto &row) { return std::string(row.param.name); });

#undef ORIGIN

TEST(TranscriptPlacementGerman, UsesTheTranslatedHeadings)
{
    test::TranscriptRig rig;
    // Comes after the rig, whose constructor switches to English; its destructor puts English back
    // for the next test.
    Localization::setActiveLanguage(QStringLiteral("de"));
    TranscriptPlacement::Input input;
    input.transcript = "Hallo";
    input.origin = "_o_";
    input.audio = "/v/A.m4a";
    // Without a token and without a heading the section goes to the end, at level two.
    EXPECT_EQ(TranscriptPlacement::place("Notiz", input),
        "Notiz\n\n## Transkript\n\n_o_\n\nHallo <!-- /transkript -->\n");
    // The same input with a token now takes the placeholder's place, so the heading is level three
    // and "### Aufnahme 10:00" goes with it.
    input.token = "5";
    EXPECT_EQ(
        TranscriptPlacement::place("### Aufnahme 10:00\n\n_Aufnahme läuft … {{transcript:5}}_\n", input),
        "### Transkript\n\n_o_\n\nHallo <!-- /transkript -->\n");
}

} // namespace
} // namespace mirvo
