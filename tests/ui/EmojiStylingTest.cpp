// Which characters of a note the styling hands to the colour emoji font: emoji of emoji
// presentation and characters with the emoji selector, whole with their skin tones, keycaps and
// joined parts; text and characters asking for text presentation keep the construct's font.
#include "StylerTestSupport.h"

#include "ui/style/EmojiFont.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

struct EmojiRow
{
    const char *name;
    const char *line; // the note's second line
    const char *colour; // the part of the line in the colour font, "" for none
};

class EmojiStyling : public testing::TestWithParam<EmojiRow>
{
};

TEST_P(EmojiStyling, TakesTheColourFontFirst)
{
    if (EmojiFont::colourFamily().isEmpty())
        GTEST_SKIP() << "no colour emoji font installed";
    const QString note = QStringLiteral("Title\n") + QString::fromUtf8(GetParam().line) + u'\n';
    const StyledText t = styled(note, noCaret);
    QString coloured;
    for (qsizetype i = 0; i < t.length(); ++i) {
        const QFont font = t.font.at(i).value_or(QFont());
        if (font.families().value(0) == EmojiFont::colourFamily())
            coloured += note[i];
    }
    EXPECT_EQ(coloured, QString::fromUtf8(GetParam().colour));
}

INSTANTIATE_TEST_SUITE_P(Styler, EmojiStyling,
    testing::Values(EmojiRow { "SunWithSelector", "Sunny \u2600\uFE0F today", "\u2600\uFE0F" },
        EmojiRow { "HeartWithSelector", "With \u2764\uFE0F from home", "\u2764\uFE0F" },
        EmojiRow { "CoffeeOfEmojiPresentation", "A \u2615 break", "\u2615" },
        EmojiRow { "AppleOutsideTheBasicPlane", "An \U0001F34E a day", "\U0001F34E" },
        EmojiRow { "SunWithoutSelectorIsText", "Sunny \u2600 today", "" },
        EmojiRow { "TextSelectorKeepsText", "Coffee \u2615\uFE0E here", "" },
        EmojiRow { "Keycap", "Step 1\uFE0F\u20E3 done", "1\uFE0F\u20E3" },
        EmojiRow { "SkinTone", "Well \U0001F44D\U0001F3FD done", "\U0001F44D\U0001F3FD" },
        EmojiRow { "JoinedSequence", "At \U0001F469\u200D\U0001F4BB work", "\U0001F469\u200D\U0001F4BB" },
        EmojiRow { "InAHeading", "## Plan \u2600\uFE0F", "\u2600\uFE0F" },
        EmojiRow { "InBoldText", "**Hot \u2615**", "\u2615" },
        EmojiRow { "PlainText", "Arrows \u2192 and (c) \u00A9", "" }),
    [](const auto &row) { return std::string(row.param.name); });

// The emoji keeps the size and weight its construct gave it.
TEST(EmojiStyling, KeepsTheConstructsSizeAndWeight)
{
    if (EmojiFont::colourFamily().isEmpty())
        GTEST_SKIP() << "no colour emoji font installed";
    const QString note = QStringLiteral("Title\n# Sun \u2600\uFE0F\n");
    const StyledText t = styled(note, noCaret);
    const QFont letter = t.font.at(note.indexOf(u'S')).value_or(QFont());
    const QFont emoji = t.font.at(note.indexOf(QChar(0x2600))).value_or(QFont());
    EXPECT_EQ(emoji.pointSizeF(), letter.pointSizeF());
    EXPECT_EQ(emoji.weight(), letter.weight());
    EXPECT_EQ(emoji.families().mid(1),
        letter.families().isEmpty() ? QStringList { letter.family() } : letter.families());
}

} // namespace
