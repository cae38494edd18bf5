/*
 * Clicks chips and a quiet button with synthetic mouse events and reads back their tooltip, font,
 * fill and size hint. Each action is a lambda that counts into a local int by reference, so that
 * int is declared before the widget that holds the lambda. Tooltip text depends on the active
 * language, which is shared by the whole process and switched for one scope only. The looks are
 * checked by one parameterised body, run once per style.
 */
#include "ui/kit/Chip.h"
#include "core/i18n/Localization.h"
#include "ui/kit/QuietButton.h"
#include "ui/style/Brand.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>

#include <gtest/gtest.h>

using mirvo::Chip;

namespace {

// Scope guard for the active language. It always ends on English rather than on the language that
// was active before, so guards don't nest.
struct Language
{
    explicit Language(const char *code) { mirvo::Localization::setActiveLanguage(QString::fromLatin1(code)); }
    ~Language() { mirvo::Localization::setActiveLanguage(QStringLiteral("en")); }
};

TEST(Chip, AnActiveChipRunsItsActionAndSaysChange)
{
    // Declared before the chip, so German is active while the chip is built and until it is
    // destroyed.
    Language german("de");
    int clicks = 0;
    Chip chip("14:30", Chip::Style::time, std::nullopt, std::nullopt, Qt::black, true, [&] { ++clicks; });
    chip.show();
    // The padding takes clicks too, not only the text.
    QTest::mouseClick(&chip, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(chip.toolTip(), "Ändern");
}

TEST(Chip, AnInactiveChipIgnoresClicksAndHasNoTooltip)
{
    int clicks = 0;
    Chip chip("Mirvo", Chip::Style::plain, mirvo::Brand::coral(), QStringLiteral("calendar"), Qt::black,
        false, [&] { ++clicks; });
    chip.show();
    // Aimed at the centre, so a count of 0 can't come from missing the chip.
    QTest::mouseClick(&chip, Qt::LeftButton, {}, chip.rect().center());
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(chip.isEnabled());
    EXPECT_EQ(chip.toolTip(), "");
}

// What a reader sees of a monospaced time: every digit and the colon take the same room.
bool timeGlyphsEqualWidth(const QFont &font)
{
    const QFontMetricsF metrics(font);
    // The colon is the yardstick because many proportional fonts give all digits one width but
    // keep a narrower colon.
    const qreal colon = metrics.horizontalAdvance(u':');
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        if (!qFuzzyCompare(metrics.horizontalAdvance(QChar(digit)), colon))
            return false;
    }
    return true;
}

struct LookRow
{
    const char *name;
    Chip::Style style;
    bool dashed;
    // Checked against weight and glyph widths separately: a style with just one of the two fails
    // whichever value stands here.
    bool monospacedSemibold;
};

class ChipLook : public testing::TestWithParam<LookRow>
{
};

TEST_P(ChipLook, OnlyEmptyIsDashedOnlyTimeIsMonospaced)
{
    const LookRow &row = GetParam();
    Chip chip("x", row.style, std::nullopt, std::nullopt, Qt::black, true, {});
    EXPECT_EQ(chip.dashedBorder(), row.dashed);
    EXPECT_EQ(chip.font().weight() == QFont::DemiBold, row.monospacedSemibold);
    EXPECT_EQ(timeGlyphsEqualWidth(chip.font()), row.monospacedSemibold)
        << QFontInfo(chip.font()).family().toStdString();
    EXPECT_EQ(chip.fillColor().alpha() == 0, row.style == Chip::Style::empty);
}

// The row's name becomes the test's suffix, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, ChipLook,
    testing::Values(LookRow { "Time", Chip::Style::time, false, true },
        LookRow { "Note", Chip::Style::note, false, false },
        LookRow { "Plain", Chip::Style::plain, false, false },
        LookRow { "Empty", Chip::Style::empty, true, false }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(Chip, DotAndSymbolWidenThePillBeforeTheText)
{
    const Chip bare("Text", Chip::Style::plain, std::nullopt, std::nullopt, Qt::black, true, {});
    const Chip both("Text", Chip::Style::plain, Qt::red, QStringLiteral("calendar"), Qt::black, true, {});
    // An 8-point dot and a 10-point symbol, each followed by 5 points.
    EXPECT_EQ(both.sizeHint().width() - bare.sizeHint().width(), 8 + 5 + 10 + 5);
    // If the text is 30 wide, the bare chip is 48 and the one with dot and symbol 76.
    EXPECT_EQ(bare.sizeHint().width(), QFontMetrics(bare.font()).horizontalAdvance("Text") + 18);
}

TEST(QuietButton, ClickRunsTheAction)
{
    int clicks = 0;
    mirvo::QuietButton button("Delete", "trash", [&] { ++clicks; });
    button.show();
    // One pixel in from the corner, so the hit area has to reach past icon and label.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.toolTip(), "");
}

} // namespace
