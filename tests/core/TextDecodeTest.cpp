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
    // A surrogate encoded on its own: the index relies on decoded notes holding none.
    EXPECT_FALSE(decodeUtf8Strictly("[[a\xED\xA0\xBD]]"));
    EXPECT_FALSE(decodeUtf8Strictly("[[a\xED\xBA\x80]]"));
}

// The index decodes every note into one text per thread: whatever the text held before, the
// result is the fresh decode's, and a failure leaves nothing of the last note behind.
TEST(DecodeUtf8Strictly, IntoAReusedTextGivesWhatAFreshDecodeGives)
{
    const QByteArray inputs[] = { "- [ ] eine lange Zeile mit Gr\xC3\xBC\xC3\x9F"
                                  "en \xF0\x9F\x94\xBC\n",
        "kurz", "\xEF\xBB\xBF# A", "caf\xE9", "", "- [ ] Gr\xC3", "\xE2\x9C\x85 wieder lang genug" };
    QString text = QStringLiteral("schon belegt");
    for (const QByteArray &bytes : inputs) {
        SCOPED_TRACE(bytes.toStdString());
        const std::optional<QString> fresh = decodeUtf8Strictly(bytes);
        EXPECT_EQ(mirvo::decodeUtf8StrictlyInto(bytes, text), fresh.has_value());
        EXPECT_EQ(text, fresh.value_or(QString()));
    }
}
