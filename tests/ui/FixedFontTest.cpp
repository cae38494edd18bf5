// Figures a person reads in columns (date pills, task times, code, group titles, counts) are set in the
// desktop's fixed-width font, whose digits and colon take the same room.
#include "ui/style/FixedFont.h"
#include "ui/editor/StylerFonts.h"
#include "ui/style/GroupTitle.h"
#include "ui/tasks/TaskDatePill.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <functional>

using namespace mirvo;

namespace {

struct FontRow
{
    const char *name;
    std::function<QFont()> font;
};

class FiguresFont : public testing::TestWithParam<FontRow>
{
};

TEST_P(FiguresFont, IsTheDesktopsFixedFontWithEqualFigures)
{
    const QFont font = GetParam().font();
    EXPECT_EQ(
        QFontInfo(font).family(), QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family());
    const QFontMetricsF metrics(font);
    const qreal colon = metrics.horizontalAdvance(u':');
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QChar(digit)), colon) << char(digit);
}

INSTANTIATE_TEST_SUITE_P(Fonts, FiguresFont,
    testing::Values(FontRow { "OverTheBodyFont", [] { return FixedFont::over(QFont()); } },
        FontRow { "DatePill", [] { return TaskDatePill::pillFont(QFont()); } },
        FontRow { "Code", [] { return StylerFonts::monoFont(); } },
        FontRow { "GroupTitle", [] { return GroupTitle::font(QFont()); } },
        FontRow { "SemiboldPixels", [] { return FixedFont::pixels(11, QFont::DemiBold); } }),
    [](const auto &row) { return std::string(row.param.name); });

// Built over another font, the fixed font keeps that font's size, weight and slant.
TEST(FixedFont, OverAFontKeepsItsSizeWeightAndSlant)
{
    QFont base;
    base.setPixelSize(17);
    base.setWeight(QFont::Bold);
    base.setItalic(true);
    const QFont fixed = FixedFont::over(base);
    EXPECT_EQ(fixed.pixelSize(), 17);
    EXPECT_EQ(fixed.weight(), QFont::Bold);
    EXPECT_TRUE(fixed.italic());
}

} // namespace
