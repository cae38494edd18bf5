/*
 * Opens links through MediaPlayerChoice::openLinkTarget and compares what was launched, what went
 * to the desktop's opener and which player id the configuration holds afterwards. Each LinkCase
 * row sets the stored id and scripts an answer, while the fixture supplies two desktop entries and
 * hooks that record instead of run. The ask hook works the question's own widgets, so the way from
 * question to launch runs without a person. A separate test covers the player list requested
 * without a file.
 */
#include "ui/recording/MediaPlayerChoice.h"

#include "../UiRig.h"
#include "platform/desktop/LinkOpener.h"
#include "support/SystemMime.h"
#include "ui/recording/MediaPlayerQuestion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>

using namespace mirvo;
using namespace mirvo::test;
using platform::MediaApps;

namespace {

// How the question is answered, when it is asked.
enum class Answer { play, playAlways, cancel };

// Rows fill these members by position, so a member inserted in the middle shifts the later values
// of the rows below.
struct LinkCase
{
    const char *name;
    QString target; // a URL, or a file name inside the vault
    std::optional<QString> stored; // mediaPlayerBundleID before the click
    Answer answer = Answer::play;
    int pick = 0; // the pop-up's row the answer picks
    bool asked = false;
    QString launched; // the command started, "{path}" and "{url}" standing for the file; empty for none
    bool opened = false; // handed to the desktop's opener
    std::optional<QString> storedAfter;
};

// Two players of MPEG-4 audio in the user's applications folder and no others anywhere; launches
// and the desktop's opener recorded instead of run.
class MediaPlayerChoiceTest : public ::testing::TestWithParam<LinkCase>
{
protected:
    void SetUp() override
    {
        const QByteArray apps = rig.home.filePath(".local/share/applications").toUtf8();
        writeFile(apps + "/alpha.desktop",
            "[Desktop Entry]\nType=Application\nName=Alpha\nIcon=media-playback-start\nExec=alpha-player %f\n"
            "MimeType=audio/mp4;video/mp4;\n");
        // Names the audio type differently from alpha's entry. Both must still be offered for one
        // .m4a file, so the two names have to count as the same type. With %U here and %f above,
        // one player receives a URL and the other a path.
        writeFile(apps + "/beta.desktop",
            "[Desktop Entry]\nType=Application\nName=Beta\nExec=beta-player --enqueue "
            "%U\nMimeType=audio/x-m4a;\n");
        // The setter hands back the hook that was in place, which TearDown reinstates; this one
        // captures the fixture and must not outlive it.
        m_launch = MediaApps::setLaunchHook([this](const QString &program, const QStringList &args) {
            launches.append(program + u' ' + args.join(u' '));
            return true;
        });
        m_open = platform::LinkOpener::setHook([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override
    {
        MediaApps::setLaunchHook(m_launch);
        platform::LinkOpener::setHook(m_open);
        // The hook set in the test body captures that body's locals by reference, so it must not
        // remain once the body has ended.
        MediaPlayerChoice::setAskHook({});
    }

    // Comes first because initialisers below read rig.home, and members are initialised in
    // declaration order.
    UiRig rig;
    // The comma expression makes the call run after rig exists and before the environment members;
    // the value is true whatever the call does.
    bool m_mime = (linkSystemMime(rig.home.filePath("share")), true);
    ScopedEnv m_dataDirs { "XDG_DATA_DIRS", rig.home.filePath("share").toUtf8() };
    ScopedEnv m_configDirs { "XDG_CONFIG_DIRS", rig.home.filePath("empty-etc").toUtf8() };
    ScopedEnv m_desktop { "XDG_CURRENT_DESKTOP", std::nullopt };
    QStringList launches;
    QList<QUrl> opened;

private:
    MediaApps::LaunchHook m_launch;
    platform::LinkOpener::Hook m_open;
};

TEST_P(MediaPlayerChoiceTest, OpensTheLinkTarget)
{
    const LinkCase &c = GetParam();
    Config config = rig.config();
    config.mediaPlayerBundleID = c.stored;
    AppState &state = rig.start(config);
    // A colon marks a full URL; other targets become one-byte files in the vault, so their content
    // gives no hint of audio.
    const QUrl url = c.target.contains(u':') ? QUrl(c.target) : QUrl::fromLocalFile(rig.put(c.target, "x"));

    QStringList offered;
    bool asked = false;
    MediaPlayerChoice::setAskHook([&](MediaPlayerQuestion &question) {
        asked = true;
        for (int i = 0; i < question.players().count(); ++i)
            offered << question.players().itemText(i);
        question.players().setCurrentIndex(c.pick);
        question.alwaysUse().setChecked(c.answer == Answer::playAlways);
        (c.answer == Answer::cancel ? question.cancelButton() : question.playButton()).click();
    });
    // True is expected even for the cancelled question: the link counts as handled although
    // nothing plays.
    EXPECT_TRUE(MediaPlayerChoice::openLinkTarget(state, url));

    EXPECT_EQ(asked, c.asked);
    if (asked) {
        EXPECT_EQ(offered, (QStringList { "Alpha", "Beta" }));
    }
    // For "Take 1.m4a" the {path} form keeps the space and the {url} form has %20, which shows
    // which of the two the player was given.
    const QStringList expected = c.launched.isEmpty()
        ? QStringList()
        : QStringList { QString(c.launched)
                            .replace("{path}", url.toLocalFile())
                            .replace("{url}", url.toString(QUrl::FullyEncoded)) };
    EXPECT_EQ(launches, expected);
    EXPECT_EQ(opened, c.opened ? QList<QUrl> { url } : QList<QUrl> {});
    EXPECT_EQ(state.config().mediaPlayerBundleID, c.storedAfter);
    const auto saved = Config::read();
    if (c.answer == Answer::playAlways && c.asked) {
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->mediaPlayerBundleID, c.storedAfter);
    }
}

// StoredPlayerGoneAsks keeps gone.desktop because playing once does not replace the stored id.
// Note goes to the opener although alpha.desktop is stored, and Screen.mkv does so with neither
// entry listing a Matroska type. Pick 1 is Beta in the offered order.
INSTANTIATE_TEST_SUITE_P(Targets, MediaPlayerChoiceTest,
    ::testing::Values(LinkCase { "WebLink", "https://example.org/talk.m4a", std::nullopt, Answer::play, 0,
                          false, {}, true, std::nullopt },
        LinkCase { "Note", "Notes/Plan.md", QStringLiteral("alpha.desktop"), Answer::play, 0, false, {}, true,
            QStringLiteral("alpha.desktop") },
        LinkCase { "StoredPlayerPlaysAtOnce", "Take 1.m4a", QStringLiteral("beta.desktop"), Answer::play, 0,
            false, "beta-player --enqueue {url}", false, QStringLiteral("beta.desktop") },
        LinkCase { "StoredPlayerGoneAsks", "Take 1.m4a", QStringLiteral("gone.desktop"), Answer::play, 0,
            true, "alpha-player {path}", false, QStringLiteral("gone.desktop") },
        LinkCase { "AlwaysUseStoresTheChoice", "Take 1.m4a", std::nullopt, Answer::playAlways, 1, true,
            "beta-player --enqueue {url}", false, QStringLiteral("beta.desktop") },
        LinkCase { "PlayOnceStoresNothing", "Take 1.m4a", std::nullopt, Answer::play, 1, true,
            "beta-player --enqueue {url}", false, std::nullopt },
        LinkCase { "CancelPlaysNothing", "Take 1.m4a", std::nullopt, Answer::cancel, 0, true, {}, false,
            std::nullopt },
        LinkCase { "NoPlayerTheDefaultOpener", "Screen.mkv", std::nullopt, Answer::play, 0, false, {}, true,
            std::nullopt }),
    [](const ::testing::TestParamInfo<LinkCase> &row) { return std::string(row.param.name); });

// The entry that declares just video/mp4 is left out here, although a player needs no audio/mp4
// entry to be offered for a given file, as beta shows above.
TEST(MediaPlayerChoicePlayers, WithoutAFileThePlayersOfMpeg4Audio)
{
    UiRig rig;
    linkSystemMime(rig.home.filePath("share"));
    ScopedEnv dataDirs("XDG_DATA_DIRS", rig.home.filePath("share").toUtf8());
    writeFile(rig.home.filePath(".local/share/applications/one.desktop"),
        "[Desktop Entry]\nType=Application\nName=One\nExec=one %f\nMimeType=audio/mp4;\n");
    writeFile(rig.home.filePath(".local/share/applications/two.desktop"),
        "[Desktop Entry]\nType=Application\nName=Two\nExec=two %f\nMimeType=video/mp4;\n");
    const auto players = MediaPlayerChoice::mediaPlayers();
    ASSERT_EQ(players.size(), 1);
    EXPECT_EQ(players.first().id, "one.desktop");
}

} // namespace
