/*
 * Checks how the text of a meeting transcript is counted, cleaned, cut into pieces and wrapped
 * into prompts for a language model. The tables work alike: a struct holds one row, a suite hands
 * its rows to a single test body, and the row's name ends up in the test's name. characterCount()
 * is checked by itself and then serves as the measure for the chunk lengths, so a mistake there
 * shows in both suites. The prompts are compared partly with fixed wording and partly with each
 * other. The tests share only constants, so they do not depend on their order.
 */
#include "recording/minutes/MinutesPrompts.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

// Taking a QString lets the tables pass plain literals. The count is in pieces, so a piece of four
// UTF-16 units repeated 3000 times has a size() of 12000.
QString repeated(const QString &piece, qsizetype times)
{
    return piece.repeated(times);
}

struct CountCase
{
    // GoogleTest needs these names unique within the suite and made of letters and digits.
    const char *name;
    QString text;
    // Not the same as text.size(): "Cafe" with a combining accent has size 5 but 4 characters.
    qsizetype characters;
};

class CharacterCount : public testing::TestWithParam<CountCase>
{
};

TEST_P(CharacterCount, CountsWhatTheUserSeesAsOneCharacter)
{
    EXPECT_EQ(MinutesPrompts::characterCount(GetParam().text), GetParam().characters);
}

// In the last row a, the CR LF pair and b make 3 characters out of 4 UTF-16 units.
INSTANTIATE_TEST_SUITE_P(Texts, CharacterCount,
    testing::Values(CountCase { "empty", QString(), 0 }, CountCase { "ascii", QStringLiteral("Budget"), 6 },
        // A thumb with a skin tone is four UTF-16 units; e with a combining accent two.
        CountCase { "emojiWithModifier", QString::fromUtf8("ok \U0001F44D\U0001F3FD"), 4 },
        CountCase { "combiningAccent", QString::fromUtf8("Cafe\u0301"), 4 },
        CountCase { "crLfIsOne", QStringLiteral("a\r\nb"), 3 }),
    [](const auto &row) { return std::string(row.param.name); });

struct SourceCase
{
    const char *name;
    QString section;
    QString source;
};

class SourceText : public testing::TestWithParam<SourceCase>
{
};

TEST_P(SourceText, KeepsOnlyWhatWasSaid)
{
    EXPECT_EQ(MinutesPrompts::sourceText(GetParam().section), GetParam().source);
}

// The rows fix what may vary: heading depth and indent, English or German, underscores or stars
// around the origin line. Blank space at both ends goes, and a line holding only spaces comes out
// empty. Removing an end marker leaves the spaces around it, hence the two spaces after "hi" in
// the last row.
INSTANTIATE_TEST_SUITE_P(Sections, SourceText,
    testing::Values(
        SourceCase { "englishSection",
            QString::fromUtf8("### Transcript\n\n_Recording from 01.12.2026, 09:00 · Duration 0:42_\n\n"
                              "First paragraph.\n\nSecond paragraph. <!-- /transkript -->"),
            QStringLiteral("First paragraph.\n\nSecond paragraph.") },
        SourceCase { "germanOriginInStars",
            QString::fromUtf8("  ## Transkript\n*Aufnahme vom 01.12.2026 · [Anhören](a_b.m4a)*\nHallo."),
            QStringLiteral("Hallo.") },
        // Only an italic line names the origin; said words that mention a recording stay.
        SourceCase { "plainLineMentioningARecording",
            QStringLiteral("### Transcript\nRecording from yesterday was bad.\n  \nOk."),
            QStringLiteral("Recording from yesterday was bad.\n\nOk.") },
        // Without a heading the first line is speech too; only the first end marker goes.
        SourceCase { "noHeadingTwoMarkers",
            QStringLiteral("Anna: hi <!-- /transkript --> <!-- /transkript -->\n"),
            QStringLiteral("Anna: hi  <!-- /transkript -->") }),
    [](const auto &row) { return std::string(row.param.name); });

struct ChunkCase
{
    const char *name;
    QString text;
    QList<qsizetype> chunkLengths; // in characters
};

class Chunks : public testing::TestWithParam<ChunkCase>
{
};

// The lengths show where the cuts fall, and the join shows that a cut takes out exactly the blank
// line between two paragraphs.
TEST_P(Chunks, CutsAtBlankLinesWithinTheLimit)
{
    const QStringList chunks = MinutesPrompts::chunks(GetParam().text);
    QList<qsizetype> lengths;
    for (const QString &chunk : chunks)
        lengths.append(MinutesPrompts::characterCount(chunk));
    EXPECT_EQ(lengths, GetParam().chunkLengths);
    // Nothing is lost or changed: the pieces joined give the text again.
    EXPECT_EQ(chunks.join(QStringLiteral("\n\n")), GetParam().text);
}

const QString kThumb = QString::fromUtf8("\U0001F44D\U0001F3FD");

// The limit is 6000 characters, and the two line feeds between paragraphs count: 2999 + 2 + 2999 =
// 6000 stays one piece, while 3000 + 2 + 2999 = 6001 is cut. A paragraph over the limit is not
// split; it gets a piece of its own and is not merged with short neighbours.
INSTANTIATE_TEST_SUITE_P(Texts, Chunks,
    testing::Values(
        ChunkCase { "exactlyTheLimit", repeated("a", 2999) + "\n\n" + repeated("b", 2999), { 6000 } },
        ChunkCase {
            "oneOverInParagraphs", repeated("a", 3000) + "\n\n" + repeated("b", 2999), { 3000, 2999 } },
        // Two paragraphs that fill a piece exactly, then the rest.
        ChunkCase { "piecesFilledToTheLimit",
            repeated("a", 2999) + "\n\n" + repeated("b", 2999) + "\n\n" + repeated("c", 10), { 6000, 10 } },
        ChunkCase { "oneLongParagraphStaysWhole", repeated("a", 7000), { 7000 } },
        ChunkCase { "longParagraphBetweenShortOnes",
            repeated("a", 10) + "\n\n" + repeated("b", 6500) + "\n\n" + repeated("c", 10), { 10, 6500, 10 } },
        // 6000 thumbs are 24000 UTF-16 units but 6000 characters.
        ChunkCase {
            "countedInCharacters", repeated(kThumb, 3000) + "\n\n" + repeated(kThumb, 2998), { 6000 } }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(MinutesPrompt, WholeTranscriptAndPartTellTheModelWhatItSees)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString whole
        = MinutesPrompts::userPrompt(QStringLiteral("Hallo."), std::nullopt, std::nullopt, german);
    const QString opening = QStringLiteral("Here is the transcript of a meeting.\n\n");
    // Stops the test on failure, because the positions below are counted from the end of this
    // opening.
    ASSERT_TRUE(whole.startsWith(opening));
    // The instruction text of 477 characters follows, ending in two line feeds, then the rule.
    const QString instruction = whole.mid(opening.size(), 477);
    EXPECT_TRUE(instruction.startsWith(QStringLiteral("The source is an automatically generated")));
    EXPECT_TRUE(instruction.endsWith(QStringLiteral("nothing outside these three marks.\n\n")));
    // Compares everything up to the end of the prompt, so the language rule, the heading and the
    // transcript must follow the instruction with nothing in between or after. A change in the
    // instruction's length shifts this position and needs a new 477.
    EXPECT_EQ(whole.mid(opening.size() + 477),
        QStringLiteral("Write all content in German. Keep the marks TOPICS, DECISIONS and OPEN ITEMS exactly "
                       "as given, in English.\n\nTranscript:\nHallo."));

    const QString part = MinutesPrompts::userPrompt(QStringLiteral("x"), 2, 3, german);
    EXPECT_TRUE(
        part.startsWith(QStringLiteral("Here is part 2 of 3 of a meeting transcript.\n\nThe source")));
    // Apart from the opening, both prompts must be the same: chopped(6) takes "Hallo." off the
    // whole prompt and "x" takes its place.
    EXPECT_EQ(
        part.mid(part.indexOf(QStringLiteral("The source"))), whole.mid(opening.size()).chopped(6) + "x");

    // The partial minutes go in unchanged, including the rule line that separates them.
    const QString condense = MinutesPrompts::condensePrompt(QStringLiteral("A\n\n---\n\nB"), german);
    EXPECT_TRUE(condense.startsWith(
        QStringLiteral("Below are several partial minutes of the same meeting. Combine "
                       "them into ONE set of minutes, without repetition.\n\nThe source")));
    EXPECT_TRUE(condense.endsWith(QStringLiteral("in English.\n\nPartial minutes:\nA\n\n---\n\nB")));
}

struct RuleCase
{
    const char *name;
    QLocale locale;
    // The English name of the language, as it must stand in the sentence.
    const char *language;
};

class LanguageRule : public testing::TestWithParam<RuleCase>
{
};

TEST_P(LanguageRule, NamesTheLocalesLanguageInEnglish)
{
    EXPECT_EQ(MinutesPrompts::languageRule(GetParam().locale),
        QStringLiteral("Write all content in ") + QLatin1String(GetParam().language)
            + QStringLiteral(
                ". Keep the marks TOPICS, DECISIONS and OPEN ITEMS exactly as given, in English."));
}

// The territory leaves no trace, so Austria gives plain "German". The C locale belongs to no
// spoken language and falls back to English.
INSTANTIATE_TEST_SUITE_P(Locales, LanguageRule,
    testing::Values(RuleCase { "german", QLocale(QLocale::German, QLocale::Austria), "German" },
        RuleCase { "french", QLocale(QLocale::French), "French" },
        RuleCase { "cLocaleIsEnglish", QLocale::c(), "English" }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace mirvo
