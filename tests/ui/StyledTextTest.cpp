// The attributed-text model the text view renders: runs, effective ranges and enumeration.
#include "ui/editor/StyledText.h"

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// Ranges are { location, length }. The runs { 2, 2 } and { 4, 3 } touch at 4 and hold the same
// value, so asking at 5 reports one range of 5 units from 2.
TEST(StyledText, AdjacentEqualValuesMergeIntoOneEffectiveRange)
{
    StyledText t(QStringLiteral("0123456789"));
    t.hidden.set({ 2, 2 }, true);
    t.hidden.set({ 4, 3 }, true);
    TextRange r;
    EXPECT_EQ(t.hidden.at(5, &r, t.length()), true);
    EXPECT_EQ(r, (TextRange { 2, 5 }));
}

// Writing 4 over units 3 and 4 of a run of ten leaves 0 to 2 and 5 to 9 with the old value, as two
// separate ranges.
TEST(StyledText, OverwritingTheMiddleSplitsARun)
{
    StyledText t(QStringLiteral("0123456789"));
    t.checkbox.set({ 0, 10 }, 0);
    t.checkbox.set({ 3, 2 }, 4);
    TextRange r;
    EXPECT_EQ(t.checkbox.at(1, &r, 10), 0);
    EXPECT_EQ(r, (TextRange { 0, 3 }));
    EXPECT_EQ(t.checkbox.at(3, &r, 10), 4);
    EXPECT_EQ(r, (TextRange { 3, 2 }));
    EXPECT_EQ(t.checkbox.at(9, &r, 10), 0);
    EXPECT_EQ(r, (TextRange { 5, 5 }));
}

// With runs at 2 to 3 and at 7, the gap around 5 is { 4, 3 }. Before the first run a gap starts at
// 0, and after the last it ends at the limit passed in, here 10.
TEST(StyledText, AbsentValueReportsTheGapAsItsRange)
{
    StyledText t(QStringLiteral("0123456789"));
    t.link.set({ 2, 2 }, QStringLiteral("a"));
    t.link.set({ 7, 1 }, QStringLiteral("b"));
    TextRange r;
    EXPECT_FALSE(t.link.at(5, &r, 10));
    EXPECT_EQ(r, (TextRange { 4, 3 }));
    EXPECT_FALSE(t.link.at(0, &r, 10));
    EXPECT_EQ(r, (TextRange { 0, 2 }));
    EXPECT_FALSE(t.link.at(9, &r, 10));
    EXPECT_EQ(r, (TextRange { 8, 2 }));
}

// { 3, 4 } clears units 3 to 6, so 2 and 7 are the nearest ones that keep the colour.
TEST(StyledText, ClearingCutsRunsAtTheRangeEnds)
{
    StyledText t(QStringLiteral("0123456789"));
    t.foreground.set({ 0, 10 }, QColor(Qt::red));
    t.clearAttributes({ 3, 4 });
    EXPECT_TRUE(t.foreground.has(2));
    EXPECT_FALSE(t.foreground.has(3));
    EXPECT_FALSE(t.foreground.has(6));
    EXPECT_TRUE(t.foreground.has(7));
}

// An absent attribute comes back as an invalid QVariant. The keys at a position do not follow the
// order of setting: the glyph was set first, yet the chip is listed first.
TEST(StyledText, GenericLookupByKeyMatchesTheTypedLayer)
{
    StyledText t(QStringLiteral("abcdef"));
    t.glyphChar.set({ 1, 1 }, u'\u25B2');
    t.chip.set({ 1, 3 }, QColor(Qt::blue));
    t.hidden.set({ 4, 2 }, true);
    TextRange r;
    EXPECT_EQ(t.attribute(TextAttribute::quorvelGlyphChar, 1).toUInt(), 0x25B2u);
    EXPECT_EQ(t.attribute(TextAttribute::quorvelChip, 2, &r).value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(r, (TextRange { 1, 3 }));
    EXPECT_FALSE(t.attribute(TextAttribute::quorvelHidden, 0).isValid());
    EXPECT_EQ(
        t.keysAt(1), (QList<TextAttribute> { TextAttribute::quorvelChip, TextAttribute::quorvelGlyphChar }));
    EXPECT_EQ(attributeName(TextAttribute::quorvelGlyphChar), QStringLiteral("quorvelGlyphChar"));
}

// { 2, 6 } covers units 2 to 7, so the run 1 to 3 is cut at its front and the run 6 to 8 at its
// end.
TEST(StyledText, EnumerationClipsRunsToTheRange)
{
    StyledText t(QStringLiteral("0123456789"));
    t.hidden.set({ 1, 3 }, true);
    t.hidden.set({ 6, 3 }, true);
    QList<TextRange> runs;
    t.enumerate(TextAttribute::quorvelHidden, { 2, 6 }, [&](const QVariant &v, TextRange r) {
        EXPECT_TRUE(v.toBool());
        runs.append(r);
    });
    EXPECT_EQ(runs, (QList<TextRange> { { 2, 2 }, { 6, 2 } }));
}

// Position 6 is behind the last line feed and forms an empty line of its own. A range gives all
// lines it touches: units 1 to 3 reach into both.
TEST(StyledText, LineRangesIncludeTheLineFeed)
{
    const StyledText t(QStringLiteral("ab\ncd\n"));
    EXPECT_EQ(t.lineRange(qsizetype(1)), (TextRange { 0, 3 }));
    EXPECT_EQ(t.lineRange(qsizetype(3)), (TextRange { 3, 3 }));
    EXPECT_EQ(t.lineRange(qsizetype(6)), (TextRange { 6, 0 }));
    EXPECT_EQ(t.lineRange(TextRange { 1, 3 }), (TextRange { 0, 6 }));
}

} // namespace
