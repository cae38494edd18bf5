// Photographs the main window with the sidebar's last cards (run under Xvfb), in German, over a
// temporary vault: the feedback request in the notice and below it the offer of a newer version
// with its release-notes link, read from a feed file. Writes OUT_DIR/update-banner.png and prints
// its size.
//   mirvo_update_banner_shot OUT_DIR
#include "ShotState.h"
#include "core/appstate/Navigation.h"
#include "core/support/Feedback.h"
#include "support/TestEnv.h"
#include "ui/shell/MainView.h"
#include "ui/support/UpdateCheck.h"

#include <QApplication>
#include <QIcon>
#include <QUrl>

#include <cstdio>

using namespace mirvo;

int main(int argc, char **argv)
{
    const shot::GermanShotApp app(argc, argv);
    const auto &folder = app.target();
    if (!folder)
        return 2;

    test::TempHome home;
    const QString vault = home.filePath("Vault");
    test::writeFile(vault + "/Projekt Atlas.md", "# Projekt Atlas\n\n- [x] Angebot schicken\n");
    test::writeFile(vault + "/Privat.md", "# Privat\n");
    test::writeFile(vault + "/Inbox.md", "# Inbox\n");
    const QString feed = home.write("appcast.json",
        R"({"stable":{"version":"0.9.2","url":"https://mirvo.de/download/0.9.2","notes":"https://mirvo.de/notes/0.9.2"}})");
    shot::ShotState shotState(vault);
    AppState &state = shotState.state();

    MainView view(state);
    shot::showAtOrigin(view, QSize(1240, 780));
    state.navigation().setNotice(Feedback::notice({}));
    Config config;
    config.updateFeed = QUrl::fromLocalFile(feed).toString();
    bool checked = false;
    QObject::connect(&UpdateCheck::shared(), &UpdateCheck::checked, &view, [&checked] { checked = true; });
    UpdateCheck::shared().check(config, true);
    shot::turnUntil([&checked] { return checked; }, 5000);
    if (!UpdateCheck::shared().available())
        return 3;
    shot::settle(1200);
    const QString size = shot::shootNow(view, *folder + QStringLiteral("/update-banner.png"));
    std::printf("%s\n", qPrintable(size));
    return 0;
}
