/*
 * Sets cover values on a CoverBanner and checks the state it reports, what it paints and how it
 * marks up the photo credit. Presets, files and refused addresses are decided within the call,
 * while a picture that is fetched first shows a loading state and ends with remoteSettled. Those
 * tests therefore create their signal spy before setting the value and then wait on it, with
 * LoopbackHttp giving the answer.
 */
#include "support/LoopbackHttp.h"

#include "../UiRig.h"

#include "ui/notepane/CoverBanner.h"
#include "ui/notepane/NoteCover.h"

#include <QBuffer>
#include <QImage>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::LoopbackHttp;
using mirvo::test::TempHome;

namespace {

// Encoded in memory and without loss, so a pixel grabbed from the banner can be compared exactly
// with the colour given here.
QByteArray png(QColor colour, QSize size = QSize(30, 10))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct BannerRig
{
    BannerRig()
    {
        Localization::setActiveLanguage(QStringLiteral("en"));
        banner.resize(600, CoverBanner::kHeight);
    }
    void show(const QString &value, std::optional<QString> credit = std::nullopt,
        std::optional<QString> link = std::nullopt)
    {
        banner.setCover(value, home.filePath("Vault"), credit, link);
    }
    // grab() renders the widget even when it is not on screen, so tests that look at pixels need
    // not show the banner.
    QImage picture() { return banner.grab().toImage(); }

    // Declared before the banner so that it is destroyed after it, and the folder lasts as long as
    // the banner may read from it.
    TempHome home;
    CoverBanner banner;
};

TEST(CoverBanner, ABluePresetRunsFromItsFirstColourTopLeftToItsSecondBottomRight)
{
    BannerRig rig;
    rig.show("color:blue");
    ASSERT_EQ(rig.banner.shown(), CoverBanner::Shown::gradient);
    const QImage shot = rig.picture();
    // Inside the rounded corners, a few pixels in from each end of the diagonal.
    const QColor topLeft = shot.pixelColor(8, 8);
    const QColor bottomRight = shot.pixelColor(shot.width() - 9, shot.height() - 9);
    // The first colour is 2864F0, so red is expected near 0x28 and blue near 0xF0. Eight pixels
    // in, the gradient has already moved a little away from its end colour, hence the tolerance of
    // 6.
    EXPECT_NEAR(topLeft.red(), 0x28, 6);
    EXPECT_NEAR(topLeft.blue(), 0xF0, 6);
    EXPECT_NEAR(bottomRight.red(), 0x5B, 6);
    EXPECT_NEAR(bottomRight.green(), 0x8D, 6);
}

struct ValueCase
{
    const char *name;
    QString value;
    CoverBanner::Shown shown;
};

class CoverValueTest : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(CoverValueTest, TheValueDecidesWhatTheBannerShows)
{
    BannerRig rig;
    // Written into the folder that show() hands over as the vault, so the row for notes.txt names
    // a file that exists.
    rig.home.write("Vault/notes.txt", "not a picture");
    rig.show(GetParam().value);
    // No event loop has run since the value was set, so the row with a web address must have
    // failed without waiting for an answer.
    EXPECT_EQ(rig.banner.shown(), GetParam().shown);
}

// Matching is exact. An unknown id after "color:" falls back to the plain fill, while "Color:blue"
// does not count as a colour at all and ends like a missing file, as does an address without a
// host.
INSTANTIATE_TEST_SUITE_P(Rows, CoverValueTest,
    ::testing::Values(ValueCase { "presetByLabel", "color:Blue", CoverBanner::Shown::fill },
        ValueCase { "barePrefix", "color:", CoverBanner::Shown::fill },
        ValueCase { "unknownPreset", "color:teal", CoverBanner::Shown::fill },
        ValueCase { "forest", "color:forest", CoverBanner::Shown::gradient },
        ValueCase { "prefixInCapitals", "Color:blue", CoverBanner::Shown::missingPicture },
        ValueCase { "fileThatIsNoPicture", "notes.txt", CoverBanner::Shown::missingPicture },
        ValueCase { "missingFile", "~/nowhere/cover.png", CoverBanner::Shown::missingPicture },
        ValueCase { "httpElsewhere", "http://images.example/x.png", CoverBanner::Shown::remoteFailed },
        ValueCase { "httpWithoutHost", "https://", CoverBanner::Shown::missingPicture }),
    [](const auto &row) { return std::string(row.param.name); });

// The order is checked along with the ids, because the picker's tests choose cells by index: 1 is
// mint and 6 is sunset.
TEST(CoverBanner, EveryPresetIsFoundByItsIdAlone)
{
    const QStringList ids = { "blue", "mint", "coral", "slate", "ink", "ice", "sunset", "forest" };
    ASSERT_EQ(NoteCover::presets().size(), ids.size());
    for (int i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(NoteCover::presets()[i].id, ids[i]);
        EXPECT_EQ(NoteCover::preset(ids[i]), NoteCover::presets()[i]);
    }
    // Sunset ends on blue's first colour and forest begins with mint's: still told apart by id.
    EXPECT_EQ(NoteCover::preset("sunset")->colors, (QStringList { "FF9B7A", "2864F0" }));
    EXPECT_EQ(NoteCover::preset("forest")->colors, (QStringList { "34BFA3", "172033" }));
    EXPECT_FALSE(NoteCover::preset("Blue"));
}

TEST(CoverBanner, APictureFromAWebAddressShowsProgressThenFillsTheBanner)
{
    LoopbackHttp service;
    service.route("/cover.png", { 200, png(Qt::red), {}, false, false });
    BannerRig rig;
    // Needed for the progress bar checks below: isVisible() is true only when the parents are
    // shown as well.
    rig.banner.show();
    QSignalSpy settled(&rig.banner, &CoverBanner::remoteSettled);
    rig.show(service.url("/cover.png"));
    // The answer can only be taken in by the event loop, which has not run yet, so the loading
    // state is seen here however fast the service is.
    EXPECT_EQ(rig.banner.shown(), CoverBanner::Shown::remoteLoading);
    EXPECT_TRUE(rig.banner.findChild<QProgressBar *>()->isVisible());
    ASSERT_TRUE(settled.wait(10000));
    EXPECT_EQ(rig.banner.shown(), CoverBanner::Shown::picture);
    EXPECT_FALSE(rig.banner.findChild<QProgressBar *>()->isVisible());
    // A wide picture on a wider banner: filled to the edges, never letterboxed.
    const QImage shot = rig.picture();
    // One point lies near the top edge and one near the left edge, so bars along either axis would
    // be noticed.
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, 3), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(20, shot.height() / 2), QColor(Qt::red));

    // The header sets the same value again on every change of the note: fetched once.
    rig.show(service.url("/cover.png"));
    // Going through a preset makes the banner drop the picture, so the next call shows that it
    // comes back from what was kept: the request count stays at 1.
    rig.show("color:ink");
    rig.show(service.url("/cover.png"));
    EXPECT_EQ(rig.banner.shown(), CoverBanner::Shown::picture);
    EXPECT_EQ(service.requests().size(), 1);
}

struct RemoteFailure
{
    const char *name;
    LoopbackHttp::Route answer;
};

class RemoteFailureTest : public ::testing::TestWithParam<RemoteFailure>
{
};

TEST_P(RemoteFailureTest, APictureThatDoesNotComeShowsTheFailedNotice)
{
    LoopbackHttp service;
    service.route("/cover.png", GetParam().answer);
    BannerRig rig;
    QSignalSpy settled(&rig.banner, &CoverBanner::remoteSettled);
    rig.show(service.url("/cover.png"));
    ASSERT_TRUE(settled.wait(10000));
    EXPECT_EQ(rig.banner.shown(), CoverBanner::Shown::remoteFailed);
}

// The rows fail at different points: at the status, at the content of a 200 answer, and in a valid
// PNG whose transfer breaks off, for which the last field is set.
INSTANTIATE_TEST_SUITE_P(Rows, RemoteFailureTest,
    ::testing::Values(RemoteFailure { "notFound", { 404, "gone", {}, false, false } },
        RemoteFailure { "noPicture", { 200, "<html>hello</html>", {}, false, false } },
        RemoteFailure { "cutShort", { 200, png(Qt::red), {}, false, true } }),
    [](const auto &row) { return std::string(row.param.name); });

struct CreditCase
{
    const char *name;
    QString link;
    bool linked;
};

class CreditLinkTest : public ::testing::TestWithParam<CreditCase>
{
};

// The credit's link is opened by the system on a click: only web pages are linked.
TEST_P(CreditLinkTest, OnlyAWebAddressBecomesALink)
{
    BannerRig rig;
    rig.show("color:ink", QStringLiteral("Ann"), GetParam().link);
    // Looks for the name as the text of an anchor, so a row that must not be linked may still show
    // the name as plain text.
    EXPECT_EQ(rig.banner.creditMarkup().contains(QStringLiteral(">Ann</a>")), GetParam().linked)
        << rig.banner.creditMarkup().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, CreditLinkTest,
    ::testing::Values(CreditCase { "https", "https://unsplash.com/@ann?utm_source=mirvo", true },
        CreditCase { "http", "http://example.org/ann", true },
        CreditCase { "file", "file:///etc/passwd", false },
        CreditCase { "script", "javascript:alert(1)", false },
        CreditCase { "mail", "mailto:ann@example.org", false }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
