/*
 * Checks that with icuRegex the end anchor matches before a carriage return, which stays out of
 * the capture, and that \s matches a no-break space.
 */
#include "core/text/Regex.h"

#include <gtest/gtest.h>

TEST(IcuRegex, TreatsCarriageReturnAsLineEndAndUnicodeClasses)
{
    static const QRegularExpression rest = mirvo::icuRegex(QStringLiteral("^x\\s*(.*)$"));
    const auto m = rest.match(QStringLiteral("x Task\r"));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(m.captured(1), QStringLiteral("Task"));

    static const QRegularExpression blank = mirvo::icuRegex(QStringLiteral("^\\s$"));
    EXPECT_TRUE(blank.match(QString(QChar(0x00A0))).hasMatch());
}
