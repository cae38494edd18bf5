// What the text view draws for marked characters, with fonts that have or lack the symbols.
#include "ui/editor/GlyphSubstitution.h"
#include "ui/editor/MarkdownStyler.h"

#include <gtest/gtest.h>

using namespace mirvo;
using G = GlyphSubstitution;

namespace {

// Stands in for a font that has every character except those listed. The string is captured by
// value because the returned function outlives the parameter.
G::HasGlyph fontWithout(std::u16string missing)
{
    return [missing](char16_t c) { return missing.find(c) == std::u16string::npos; };
}

// A checkbox status, the characters the font lacks and the symbol that must be drawn.
struct CheckboxRow
{
    const char *name;
    int status;
    std::u16string missing;
    char16_t expected;
};

// googletest finds this by argument lookup and prints the row's name in failures instead of its
// raw bytes.
void PrintTo(const CheckboxRow &row, std::ostream *os)
{
    *os << row.name;
}

class CheckboxSymbol : public ::testing::TestWithParam<CheckboxRow>
{
};

TEST_P(CheckboxSymbol, FirstCandidateTheFontHas)
{
    const CheckboxRow &row = GetParam();
    EXPECT_EQ(G::checkboxSymbol(row.status, fontWithout(row.missing)), row.expected);
}

// The rows walk down the candidates. Status 3 takes U+25D0, then U+25D1 if that is missing, then
// U+00BB if both are. Statuses without symbols of their own, here 7 and -1, are treated like 0.
const CheckboxRow checkboxRows[] = {
    { "inProgressHalfCircle", 3, u"", u'\u25D0' },
    { "inProgressOtherHalf", 3, u"\u25D0", u'\u25D1' },
    { "inProgressGuillemet", 3, u"\u25D0\u25D1", u'\u00BB' },
    { "doneDot", 1, u"", u'\u25CF' },
    { "cancelledCross", 2, u"\u2298", u'\u2715' },
    { "onHoldTriangle", 4, u"", u'\u25B8' },
    { "openCircle", 0, u"", u'\u25CB' },
    { "sevenIsOpen", 7, u"", u'\u25CB' },
    { "minusOneIsOpen", -1, u"\u25CB", u'\u25E6' },
    { "nothingDrawableFallsBackToCircle", 1, u"\u25CF\u2713\u2022", u'\u25CB' },
};

INSTANTIATE_TEST_SUITE_P(Rows, CheckboxSymbol, ::testing::ValuesIn(checkboxRows),
    [](const auto &row) { return std::string(row.param.name); });

// One letter per character: '.' plain, 'z' zero-width, '0' null glyph, else the substitute.
QString draw(const StyledText &t, const G::HasGlyph &has)
{
    const QList<G::Glyph> glyphs = G::glyphs(t, { 0, t.length() }, has);
    // An empty list means that nothing needs replacing. It gets a text of its own so that it
    // cannot be mistaken for a run of plain characters.
    if (glyphs.isEmpty())
        return QStringLiteral("<layout>");
    QString out;
    for (const G::Glyph &g : glyphs) {
        switch (g.kind) {
        case G::Kind::plain:
            out += u'.';
            break;
        case G::Kind::zeroWidth:
            out += u'z';
            break;
        case G::Kind::null:
            out += u'0';
            break;
        case G::Kind::substitute:
            out += QChar(g.unit);
            break;
        }
    }
    return out;
}

const G::HasGlyph everything = [](char16_t) { return true; };

TEST(GlyphRules, HiddenMarkupAtLineStartIsZeroWidthElsewhereNull)
{
    // Offsets 0 to 2 are the heading marks, 5 to 6 and 8 to 9 the asterisks. Only the first run
    // touches the line start, hence "zzz" there and "00" for the others.
    StyledText t(QStringLiteral("## H **b**\n"));
    t.hidden.set({ 0, 3 }, true);
    t.hidden.set({ 5, 2 }, true);
    t.hidden.set({ 8, 2 }, true);
    EXPECT_EQ(draw(t, everything), QStringLiteral("zzz..00.00."));
    // Zero width is drawn with U+200B. A font without it makes the line start null as well.
    EXPECT_EQ(draw(t, fontWithout(u"\u200B")), QStringLiteral("000..00.00."));
}

TEST(GlyphRules, WholeHiddenLineWithItsLineFeedIsNull)
{
    StyledText t(QStringLiteral("x\n---\ny"));
    // The run covers the three dashes and the line feed at offset 5. With its end hidden too, the
    // line gives nulls even at its start, where the heading marks gave zero width.
    t.hidden.set({ 2, 4 }, true);
    EXPECT_EQ(draw(t, everything), QStringLiteral("..0000."));
}

TEST(GlyphRules, FoldedRunKeepsItsLineFeeds)
{
    StyledText t(QStringLiteral("h\nab\ncd\n"));
    t.hidden.set({ 2, 6 }, true);
    // The same run is hidden and folded. Folding keeps the line feeds at offsets 4 and 7 plain,
    // whereas hiding alone would make them null.
    t.folded.set({ 2, 6 }, true);
    EXPECT_EQ(draw(t, everything), QStringLiteral("..00.00."));
}

TEST(GlyphRules, HiddenTableBarsBecomeBlanks)
{
    StyledText t(QStringLiteral("|a|"));
    t.tableRow.set({ 0, 3 }, true);
    // Only the first bar is hidden. The last one is part of the table row too but stays plain, so
    // it takes both marks to get a blank.
    t.hidden.set({ 0, 1 }, true);
    EXPECT_EQ(draw(t, everything), QStringLiteral(" .."));
}

TEST(GlyphRules, SubstituteWinsOverHiddenAndCheckbox)
{
    StyledText t(QStringLiteral("- [/] a >x"));
    t.hidden.set({ 0, 3 }, true);
    t.checkbox.set({ 3, 1 }, 3);
    t.hidden.set({ 4, 1 }, true);
    t.hidden.set({ 8, 1 }, true);
    // Offset 8 is hidden and has a substitute, and the "T" is drawn. Offset 4 is hidden without
    // one and becomes null, while the status 3 at offset 3 gives the half circle.
    t.glyphChar.set({ 8, 1 }, u'T');
    t.glyphChar.set({ 9, 1 }, u'\u25B2');
    EXPECT_EQ(draw(t, everything), QStringLiteral("zzz\u25D00...T\u25B2"));
    // A font without the substitute draws "!", one without that draws nothing.
    EXPECT_EQ(draw(t, fontWithout(u"\u25B2")).right(1), QStringLiteral("!"));
    EXPECT_EQ(draw(t, fontWithout(u"\u25B2!")).right(1), QStringLiteral("0"));
}

TEST(GlyphRules, UnmarkedTextIsLeftToTheLayout)
{
    const StyledText t(QStringLiteral("plain"));
    EXPECT_EQ(draw(t, everything), QStringLiteral("<layout>"));
    // The range reaches past the five characters of the text, and the answer is still an empty
    // list.
    EXPECT_TRUE(G::glyphs(t, { 2, 10 }, everything).isEmpty());
}

} // namespace
