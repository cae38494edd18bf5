/*
 * Checks the way from a stored text to something drawn: hex text becomes a colour, and an icon
 * value becomes an image, an emoji or a symbol. Results are judged by sampled pixels, by pixmap
 * cache keys and by the counters of the image cache. The icon and image caches sit behind static
 * functions and are shared by all callers, so a test that counts image entries has to clear that
 * cache first.
 */
#include "support/TestEnv.h"
#include "ui/icons/IconImageCache.h"
#include "ui/icons/ItemIcon.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"
#include "ui/style/HexColor.h"
#include "ui/style/QuorvelColors.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

struct HexRow
{
    const char *text;
    // Empty means that the text must be refused, not that some fallback colour is expected.
    std::optional<QRgb> rgb;
};

class HexColors : public ::testing::TestWithParam<HexRow>
{
};

TEST_P(HexColors, SixDigitsWithAnOptionalHash)
{
    const auto c = HexColor::parse(QString::fromUtf8(GetParam().text));
    // Stops the test when only one side has a colour, so both optionals hold one when they are
    // read below.
    ASSERT_EQ(c.has_value(), GetParam().rgb.has_value());
    if (c) {
        EXPECT_EQ(c->rgb(), *GetParam().rgb);
        EXPECT_EQ(c->alpha(), 255);
    }
}

// Accepted are six digits in either case, with at most one hash and with white space around them.
// "+28640" has six characters and would pass a number parser that allows a sign, so the length
// alone does not decide.
INSTANTIATE_TEST_SUITE_P(Table, HexColors,
    ::testing::Values(HexRow { "#2864F0", qRgb(0x28, 0x64, 0xF0) },
        HexRow { "2864f0", qRgb(0x28, 0x64, 0xF0) }, HexRow { " 2864F0\n", qRgb(0x28, 0x64, 0xF0) },
        HexRow { "#FFF", std::nullopt }, HexRow { "#2864F0FF", std::nullopt },
        HexRow { "##2864F0", std::nullopt }, HexRow { "2864G0", std::nullopt }, HexRow { "", std::nullopt },
        HexRow { "+28640", std::nullopt }));

TEST(Brand, FixedAndAppearanceColours)
{
    EXPECT_EQ(HexColor::format(Brand::blue()), "2864F0");
    EXPECT_EQ(HexColor::format(Brand::coral()), "FF5C57");
    EXPECT_EQ(HexColor::format(Brand::mint()), "34BFA3");
    EXPECT_EQ(HexColor::format(Brand::slate()), "667085");
    // Only the Window colour is set in each palette, so that role alone has to tell the dark
    // appearance from the light one.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    QPalette light;
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    EXPECT_EQ(Brand::editorBackground(dark), Brand::ink());
    EXPECT_EQ(Brand::editorBackground(light), QColor(Qt::white));
    EXPECT_EQ(HexColor::format(Brand::coralSoft(dark)), "4A2321");
    EXPECT_EQ(HexColor::format(Brand::coralSoft(light)), "FFE4E2");
    EXPECT_EQ(Brand::hairline(dark), Brand::surfaceStrong(dark));
}

TEST(ItemIcon, EmojiDrawsAsText)
{
    const QImage image
        = ItemIcon::pixmap(QString::fromUtf8("📁"), Brand::coral(), QPalette(), QFont(), 16).toImage();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    EXPECT_GT(inked, 20);
}

// A list shows the same icons on many rows: each is drawn once and handed out again, and a
// drawing in another colour is another one.
TEST(ItemIcon, DrawsEachIconOnceForItsValueSizeAndColour)
{
    const QPalette palette = QApplication::palette();
    const QFont font = QApplication::font();
    const QString emoji = QString::fromUtf8("🌱");
    const QPixmap folder = ItemIcon::pixmap("folder", Brand::coral(), palette, font, 16);
    // Copies of a QPixmap share one cache key, while a pixmap drawn anew gets another. Equal keys
    // therefore show that the drawing was reused, which equal pixels could not.
    EXPECT_EQ(ItemIcon::pixmap("folder", Brand::coral(), palette, font, 16).cacheKey(), folder.cacheKey());
    const QPixmap blue = ItemIcon::pixmap("folder", Brand::blue(), palette, font, 16);
    EXPECT_NE(blue.cacheKey(), folder.cacheKey());
    // Differing keys would also come from drawing the same thing twice, so the pixels are compared
    // as well: the tint must really show.
    EXPECT_NE(blue.toImage(), folder.toImage());
    EXPECT_NE(ItemIcon::pixmap("folder", Brand::coral(), palette, font, 24).cacheKey(), folder.cacheKey());
    // The last argument is the device pixel ratio. It is part of what tells drawings apart, or a
    // sharp screen would get the coarse pixmap made for a ratio of 1.
    const QPixmap sharp = ItemIcon::pixmap("folder", Brand::coral(), palette, font, 16, 2.0);
    EXPECT_NE(sharp.cacheKey(), folder.cacheKey());
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
    EXPECT_EQ(ItemIcon::pixmap(emoji, std::nullopt, palette, font, 16).cacheKey(),
        ItemIcon::pixmap(emoji, std::nullopt, palette, font, 16).cacheKey());
    EXPECT_LE(ItemIcon::cachedCount(), ItemIcon::kCacheEntries);
}

TEST(ItemIcon, KindsInOrder)
{
    // The kind is read from the text alone; neither path is created here. A leading "/" or "~/"
    // makes an image, a character beyond ASCII makes an emoji, even the accented letter in "café",
    // and a plain name is a symbol.
    EXPECT_EQ(ItemIcon::kindOf("/x/y.png"), ItemIcon::Kind::image);
    EXPECT_EQ(ItemIcon::kindOf("~/y.png"), ItemIcon::Kind::image);
    EXPECT_EQ(ItemIcon::kindOf(QString::fromUtf8("📁")), ItemIcon::Kind::emoji);
    EXPECT_EQ(ItemIcon::kindOf(QString::fromUtf8("café")), ItemIcon::Kind::emoji);
    EXPECT_EQ(ItemIcon::kindOf("folder"), ItemIcon::Kind::symbol);
    EXPECT_FALSE(ItemIcon::isEmojiIcon(""));
}

// Every symbol the shell names draws, from the desktop theme or the bundled icon font.
TEST(SymbolIcons, EverySymbolDraws)
{
    for (const QString &symbol : SymbolIcons::knownSymbols()) {
        const QImage image = SymbolIcons::pixmap(symbol, 16, Qt::black).toImage();
        ASSERT_FALSE(image.isNull()) << symbol.toStdString();
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y)
            for (int x = 0; x < image.width() && !inked; ++x)
                inked = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(inked) << symbol.toStdString() << " from " << SymbolIcons::source(symbol).toStdString();
    }
    // An unknown name gives a null pixmap, not a placeholder, so a caller can tell that nothing
    // was drawn.
    EXPECT_TRUE(SymbolIcons::pixmap("no.such.symbol", 16, Qt::black).isNull());
}

TEST(SymbolIcons, TakesTheTint)
{
    const QImage image = SymbolIcons::pixmap("folder", 32, Brand::coral()).toImage();
    bool coral = false;
    // Only fully opaque pixels are compared, since the smoothed edges of a glyph are partly
    // transparent and may not give back the exact tint.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                coral = coral || QColor(image.pixel(x, y)).rgb() == Brand::coral().rgb();
    EXPECT_TRUE(coral);
}

// A failed ASSERT leaves only this helper, not the test that called it; the caller runs on and
// fails at its own checks. ASSERT also requires the function to return void.
void writePng(const QString &path, QColor color, int size = 8)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(path, "PNG"));
}

TEST(IconImageCache, ReusesUntilTheFileChangesAndForgetsADeletedFile)
{
    mirvo::test::TempHome home;
    // Entries left by earlier tests would spoil the exact counts below.
    IconImageCache::clear();
    const QString path = home.filePath("icon.png");
    writePng(path, Qt::red);
    EXPECT_EQ(QColor(IconImageCache::image(path).pixel(0, 0)), QColor(Qt::red));
    EXPECT_EQ(IconImageCache::count(), 1);
    // The same file through "~/" shares the entry.
    EXPECT_FALSE(IconImageCache::image("~/icon.png").isNull());
    EXPECT_EQ(IconImageCache::count(), 1);
    // The cost is the size of the decoded pixels: 8 by 8 at four bytes each makes 256, whatever
    // the PNG takes on disk.
    EXPECT_EQ(IconImageCache::totalCost(), 8 * 8 * 4);

    QFile::remove(path);
    writePng(path, Qt::blue, 16);
    // The new file may carry the same time stamp as the old one when both are written in quick
    // succession, so its time is moved a minute ahead to make the change plain. QFile sets the
    // time only on an open file, and ReadWrite opens it without emptying it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    f.close();
    EXPECT_EQ(QColor(IconImageCache::image(path).pixel(0, 0)), QColor(Qt::blue));

    QFile::remove(path);
    // Looking up a deleted file must not hand out the old picture, and it leaves no entry behind,
    // neither the old one nor one for the failure.
    EXPECT_TRUE(IconImageCache::image(path).isNull());
    EXPECT_EQ(IconImageCache::count(), 0);
    // A path that is not there draws as a symbol of that name: nothing.
    EXPECT_TRUE(ItemIcon::pixmap(path, std::nullopt, QPalette(), QFont()).isNull());
}

TEST(IconImageCache, KeepsAtMost64Images)
{
    mirvo::test::TempHome home;
    IconImageCache::clear();
    // Seventy files go six past the limit. At 2 by 2 pixels they cost 16 bytes each, so it is the
    // number of entries that is put to the test, not their size.
    for (int i = 0; i < 70; ++i) {
        const QString path = home.filePath(QString("i%1.png").arg(i));
        writePng(path, Qt::green, 2);
        ASSERT_FALSE(IconImageCache::image(path).isNull());
    }
    EXPECT_EQ(IconImageCache::count(), IconImageCache::kMaxEntries);
}

TEST(QuorvelColors, EightChoicesAndAGreyFallback)
{
    ASSERT_EQ(QuorvelColors::choices().size(), 8);
    EXPECT_STREQ(QuorvelColors::choices().first().name, "Gray");
    EXPECT_STREQ(QuorvelColors::choices().last().hex, "FF2D55");
    // An unknown name still gives a swatch, in grey. The middle is filled and the corner is clear,
    // so the shape does not reach the corners of its square.
    const QImage swatch = QuorvelColors::swatch("nope", 12).toImage();
    EXPECT_EQ(swatch.size(), QSize(12, 12));
    EXPECT_EQ(QColor(swatch.pixel(6, 6)).rgb(), QColor(Qt::gray).rgb());
    EXPECT_EQ(qAlpha(swatch.pixel(0, 0)), 0);
}

} // namespace
