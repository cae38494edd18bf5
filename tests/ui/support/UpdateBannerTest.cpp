/*
 * Puts offers before the update banner, presses its buttons and checks what is shown, which
 * addresses are opened and what is stored as skipped. In most tests the link opener is hooked, so
 * a click ends in a list instead of the desktop. The last test takes the whole way instead: a feed
 * served over HTTP, the process-wide checker and the banner inside the main view.
 */
#include "UpdateRig.h"

#include "../PaintedText.h"
#include "../UiRig.h"
#include "support/LoopbackHttp.h"

#include "platform/desktop/LinkOpener.h"
#include "platform/settings/UserDefaults.h"
#include "ui/kit/QuietButton.h"
#include "ui/shell/MainView.h"
#include "ui/support/UpdateBanner.h"

#include <QLabel>
#include <QPushButton>

using namespace mirvo;
using mirvo::test::UpdateRig;

namespace {

// The banner over a checker of its own, with the desktop's opener replaced by a list.
struct BannerRig : UpdateRig
{
    BannerRig()
    {
        // setHook hands back the hook it replaces, which the destructor puts in place again.
        // Returning true reports the address as opened. The hook captures this rig, so it must not
        // stay set after the rig is gone.
        previous = platform::LinkOpener::setHook([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
        window.resize(300, 400);
        window.show();
    }
    ~BannerRig() { platform::LinkOpener::setHook(previous); }

    template<typename W> W *child(const char *name)
    {
        // Gives null for an unknown name, and the callers use the result unchecked.
        return banner.findChild<W *>(QString::fromLatin1(name));
    }
    // isHidden asks for the widget's own state, whether or not its parents are on screen.
    bool shown(const char *name) { return !child<QWidget>(name)->isHidden(); }

    QWidget window;
    // The window owns the banner and deletes it, so it has to be declared first. Both go before
    // the base with its checker, because a base is destroyed after the members.
    UpdateBanner &banner = *new UpdateBanner(updates, &window);
    QList<QUrl> opened;
    platform::LinkOpener::Hook previous;
};

TEST(UpdateBanner, TakesNoRoomWithoutAnOffer)
{
    BannerRig rig;
    EXPECT_TRUE(rig.banner.isHidden());
    // The title is expected to keep the "v" of the version as the feed wrote it.
    rig.offer(R"({"version":"v99.0","url":"https://mirvo.de/99","notes":"https://mirvo.de/notes/99"})");
    EXPECT_FALSE(rig.banner.isHidden());
    EXPECT_EQ(rig.child<QLabel>("updateTitle")->text(), "Mirvo v99.0 is here");
    EXPECT_EQ(rig.child<QPushButton>("updateDownload")->text(), "Download");
    EXPECT_EQ(rig.child<QuietButton>("updateLater")->text(), "Later");
}

struct NotesRow
{
    const char *name;
    const char *notes; // nullptr: none in the feed
    bool linkShown;
};

class UpdateBannerNotesTest : public ::testing::TestWithParam<NotesRow>
{
};

// Release notes are outside input: only a web page is offered and opened.
TEST_P(UpdateBannerNotesTest, ShowsTheLinkOnlyForAWebPage)
{
    BannerRig rig;
    const NotesRow &row = GetParam();
    // The brace stays open so that the notes can be appended; with nullptr the key is absent, not
    // empty.
    QByteArray entry = R"({"version":"99.0","url":"https://mirvo.de/99")";
    if (row.notes)
        entry += ",\"notes\":\"" + QByteArray(row.notes) + "\"";
    rig.offer(entry + "}");
    ASSERT_FALSE(rig.banner.isHidden());
    EXPECT_EQ(rig.shown("updateNotes"), row.linkShown);
    // click() also works on a hidden button. The rows without a link thus check that the handler
    // itself opens nothing, not just that the button is out of sight.
    rig.child<QPushButton>("updateNotes")->click();
    if (row.linkShown)
        EXPECT_EQ(rig.opened, QList<QUrl> { QUrl(QString::fromUtf8(row.notes)) });
    else
        EXPECT_TRUE(rig.opened.isEmpty());
    EXPECT_FALSE(rig.banner.isHidden()) << "the notes leave the offer";
}

// The rejected rows fail in different ways: a blank in the host, a scheme other than http or
// https, and no scheme at all.
INSTANTIATE_TEST_SUITE_P(Notes, UpdateBannerNotesTest,
    ::testing::Values(NotesRow { "Https", "https://mirvo.de/notes", true },
        NotesRow { "Http", "http://mirvo.de/notes", true }, NotesRow { "None", nullptr, false },
        NotesRow { "NotAnAddress", "http://exa mple.de/notes", false },
        NotesRow { "LocalFile", "file:///etc/passwd", false },
        NotesRow { "Script", "javascript:alert(1)", false }, NotesRow { "Relative", "notes.html", false }),
    [](const ::testing::TestParamInfo<NotesRow> &row) { return std::string(row.param.name); });

TEST(UpdateBanner, LaterSkipsTheVersionAndHides)
{
    BannerRig rig;
    rig.offer(R"({"version":"99.0","url":"https://mirvo.de/99"})");
    rig.child<QuietButton>("updateLater")->click();
    EXPECT_TRUE(rig.banner.isHidden());
    EXPECT_FALSE(rig.updates.available());
    // The skipped version is stored as the feed's text, which later checks compare with.
    EXPECT_EQ(platform::UserDefaults::standard().value(UpdateCheck::kSkippedKey).toString(), "99.0");
    EXPECT_TRUE(rig.opened.isEmpty());
}

struct DownloadRow
{
    const char *name;
    const char *url;
    bool opens;
};

class UpdateBannerDownloadTest : public ::testing::TestWithParam<DownloadRow>
{
};

// The click ends the offer even when the address is refused, but leaves no skip behind, unlike
// "Later".
TEST_P(UpdateBannerDownloadTest, OpensOnlyAWebPageAndHidesEitherWay)
{
    BannerRig rig;
    rig.offer(R"({"version":"99.0","url":")" + QByteArray(GetParam().url) + "\"}");
    ASSERT_FALSE(rig.banner.isHidden());
    rig.child<QPushButton>("updateDownload")->click();
    EXPECT_TRUE(rig.banner.isHidden());
    EXPECT_FALSE(rig.updates.available());
    if (GetParam().opens)
        EXPECT_EQ(rig.opened, QList<QUrl> { QUrl(QString::fromUtf8(GetParam().url)) });
    else
        EXPECT_TRUE(rig.opened.isEmpty());
    // Nothing was skipped: the next check offers the version again.
    EXPECT_FALSE(platform::UserDefaults::standard().contains(UpdateCheck::kSkippedKey));
}

// An empty address still brings up the banner, as the test asserts before it clicks; it is refused
// only at the click.
INSTANTIATE_TEST_SUITE_P(Downloads, UpdateBannerDownloadTest,
    ::testing::Values(DownloadRow { "Https", "https://mirvo.de/download/99", true },
        DownloadRow { "NotAnAddress", "https://exa mple.de/99", false }, DownloadRow { "Empty", "", false },
        DownloadRow { "Program", "file:///tmp/mirvo-99.sh", false },
        DownloadRow { "OtherScheme", "ftp://mirvo.de/99", false }),
    [](const ::testing::TestParamInfo<DownloadRow> &row) { return std::string(row.param.name); });

} // namespace

namespace {

// A feed's version is outside text: the banner in the window's sidebar shows its characters,
// never the markup they spell.
TEST(UpdateBanner, ShowsAVersionThatLooksLikeMarkupAsItsCharacters)
{
    test::UiRig rig;
    AppState &state = rig.start();
    // Still a newer version by its leading numbers.
    const QByteArray version = R"(99.0 <span style="color:red;font-size:40pt">Notfall</span>)";
    test::LoopbackHttp server;
    // The quotes inside the version are escaped, as they would otherwise end the JSON string
    // early.
    server.route("/appcast.json",
        { 200,
            R"({"stable":{"version":")" + QByteArray(version).replace("\"", "\\\"")
                + R"(","url":"https://mirvo.de/99"}})",
            {}, false, false });
    MainView view(state);
    view.resize(1280, 800);
    view.show();

    UpdateCheck &updates = UpdateCheck::shared();
    // A copy: only this check sees the test server's address, and the state keeps its own
    // configuration.
    Config config = state.config();
    config.updateFeed = server.url("/appcast.json");
    // Connected before the check begins, so the signal cannot be missed.
    QSignalSpy checked(&updates, &UpdateCheck::checked);
    updates.check(config, true);
    ASSERT_TRUE(checked.wait(5000));
    auto *banner = view.findChild<QWidget *>(QStringLiteral("updateBanner"));
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());
    const auto *title = banner->findChild<QLabel *>(QStringLiteral("updateTitle"));
    ASSERT_NE(title, nullptr);
    // The format alone would not show what reaches the screen, so the painted text is compared as
    // well, tags included.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(test::paintedText(*title), "Mirvo " + QString::fromUtf8(version) + " is here");

    // The checker belongs to the process: an older version ends the offer for the tests after.
    server.route("/appcast.json",
        { 200, R"({"stable":{"version":"0.0.1","url":"https://mirvo.de/1"}})", {}, false, false });
    updates.check(config, true);
    ASSERT_TRUE(checked.wait(5000));
    EXPECT_FALSE(updates.available());
}

} // namespace
