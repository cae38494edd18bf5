/*
 * Checks switching a marker such as "**" on or off around a selection or at the caret. toggle()
 * only describes the change; the test applies it to its own copy of the text and compares both the
 * text and the new selection.
 */
#include "core/markdown/MarkerEdit.h"

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

struct ToggleRow
{
    const char *name;
    const char *text;
    // Start and length in the text before the edit; length 0 is a caret.
    TextRange selection;
    const char *marker;
    const char *after; // the text with the edit applied
    // Counted in the text after the edit.
    TextRange selected;
};

void PrintTo(const ToggleRow &row, std::ostream *os)
{
    *os << row.name;
}

class MarkerToggle : public ::testing::TestWithParam<ToggleRow>
{
};

TEST_P(MarkerToggle, EditsAndSelects)
{
    const ToggleRow &row = GetParam();
    QString text = QString::fromUtf8(row.text);
    // The last argument is the filler that is inserted and selected when there is nothing to wrap.
    const auto edit
        = MarkerEdit::toggle(text, row.selection, QString::fromUtf8(row.marker), QStringLiteral("text"));
    text.replace(edit.range.location, edit.range.length, edit.replacement);
    EXPECT_EQ(text, QString::fromUtf8(row.after));
    EXPECT_EQ(edit.selection, row.selected);
}

// Unwrapping "**" moves a caret at 5 back by the two removed characters to 3. Inserting "*" at 5
// puts the filler at 6 with length 4. A single star next to another star is not taken for a pair.
const ToggleRow toggleRows[] = {
    { "caretInBoldUnwraps", "a **word** b", { 5, 0 }, "**", "a word b", { 3, 0 } },
    { "caretInBoldWithSingleStarInserts", "a **word** b", { 5, 0 }, "*", "a **w*text*ord** b", { 6, 4 } },
    { "pairTouchingAnotherStarIsLeftAlone", "***word***", { 5, 0 }, "*", "***wo*text*rd***", { 6, 4 } },
    { "caretOnPlainLineInserts", "plain", { 2, 0 }, "==", "pl==text==ain", { 4, 4 } },
    { "selectedInnerWordUnwraps", "a **word** b", { 4, 4 }, "**", "a word b", { 2, 4 } },
    { "selectedWholePairUnwraps", "a **word** b", { 2, 8 }, "**", "a word b", { 2, 4 } },
    { "selectedPlainWordWraps", "a word b", { 2, 4 }, "~~", "a ~~word~~ b", { 4, 4 } },
    { "selectionAtTextStartIsWrapped", "word**", { 0, 4 }, "**", "**word****", { 2, 4 } },
};

INSTANTIATE_TEST_SUITE_P(Rows, MarkerToggle, ::testing::ValuesIn(toggleRows),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
