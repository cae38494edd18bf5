#include "core/text/Text.h"

#include <gtest/gtest.h>

using mirvo::decodeUtf8Strictly;

// Every reader of notes (index, line writer, open note, assistant tools) decodes through this.
TEST(DecodeUtf8Strictly, AcceptsOnlyWholeValidText)
{
    EXPECT_EQ(decodeUtf8Strictly("Gr\xC3\xBC\xC3\x9F"
                                 "e\n"),
        QStringLiteral("Grüße\n"));
    EXPECT_EQ(decodeUtf8Strictly("\xEF\xBB\xBF# A"), QStringLiteral("# A"));
    EXPECT_EQ(decodeUtf8Strictly(QByteArray()), QString());
    EXPECT_FALSE(decodeUtf8Strictly("caf\xE9")); // Latin-1
    EXPECT_FALSE(decodeUtf8Strictly("- [ ] Gr\xC3")); // cut off inside a character
}
