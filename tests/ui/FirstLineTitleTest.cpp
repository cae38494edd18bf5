// The first-line title's limits.
#include "StylerTestSupport.h"

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

TEST(FirstLineTitle, OutsideTheRestyledRangeIsLeftAlone)
{
    StyledText t(QStringLiteral("Title\nbody\n"));
    // The range starts at offset 6, just after "Title" and its line feed, and covers the five
    // characters of "body\n", so offset 0 gets no font.
    MarkdownStyler::applyStyling(t, std::nullopt, TextRange { 6, 5 }, std::nullopt, testEnvironment());
    EXPECT_FALSE(t.font.has(0));
    // Without a range the whole text is styled.
    MarkdownStyler::applyStyling(t, std::nullopt, std::nullopt, std::nullopt, testEnvironment());
    EXPECT_EQ(t.font.at(0)->pointSizeF(), 26);
    EXPECT_EQ(t.paragraph.at(0)->paragraphSpacing, 10);
}

} // namespace
