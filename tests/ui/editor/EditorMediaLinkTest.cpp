/*
 * Sets up a private home with one installed player, stores that player in the configuration and
 * clicks two links in a note. A launch hook and the rig's list of opened URLs record where each
 * click went, so no program starts.
 */
#include "ClickRig.h"

#include "../UiRig.h"
#include "platform/desktop/MediaApps.h"
#include "support/SystemMime.h"
#include "ui/shell/EditorPortsOf.h"

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// A click on a link to a recording in a note of the window plays it with the stored player; other
// links still go to the desktop's opener.
TEST(EditorMediaLink, RecordingLinksPlayWithTheStoredPlayer)
{
    UiRig home;
    linkSystemMime(home.home.filePath("share"));
    // Application and MIME lookups are turned to the test's own folders before the state starts,
    // so players installed on the machine cannot change the outcome.
    ScopedEnv dataDirs("XDG_DATA_DIRS", home.home.filePath("share").toUtf8());
    ScopedEnv configDirs("XDG_CONFIG_DIRS", home.home.filePath("empty-etc").toUtf8());
    ScopedEnv desktop("XDG_CURRENT_DESKTOP", std::nullopt);
    writeFile(home.home.filePath(".local/share/applications/alpha.desktop"),
        "[Desktop Entry]\nType=Application\nName=Alpha\nExec=alpha-player %f\nMimeType=audio/mp4;\n");
    Config config = home.config();
    config.mediaPlayerBundleID = QStringLiteral("alpha.desktop");
    AppState &state = home.start(config);

    QStringList launches;
    // The hook holds a reference to the local list, so the previous one is put back before the
    // test ends.
    const auto previous
        = platform::MediaApps::setLaunchHook([&launches](const QString &program, const QStringList &args) {
              launches << program + u' ' + args.join(u' ');
              return true;
          });
    ClickRig rig;
    rig.view.setPorts(editorPortsOf(state));
    writeFile(rig.folder.filePath("Take 1.m4a"), "x");
    rig.load("# Talk\n[recording](Take%201.m4a) and [site](https://example.org/a)\n");
    rig.click(rig.at("recording"));
    rig.click(rig.at("site"));
    platform::MediaApps::setLaunchHook(previous);

    // The link's %20 arrives decoded, as a real file path.
    EXPECT_EQ(launches, QStringList { "alpha-player " + rig.folder.filePath("Take 1.m4a") });
    EXPECT_EQ(rig.opened, QList<QUrl> { QUrl("https://example.org/a") });
}

} // namespace
