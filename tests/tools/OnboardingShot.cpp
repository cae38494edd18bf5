// Photographs the first start in German (run under Xvfb): the main window without a vault, with
// the onboarding in the sidebar, then the same window once a folder was adopted, with the
// "First steps" card at the sidebar's foot at 1/3. Writes OUT_DIR/onboarding-sidebar.png,
// OUT_DIR/first-steps.png and OUT_DIR/first-steps-card.png (the sidebar column alone) and prints
// the first picture's size.
//   mirvo_onboarding_shot OUT_DIR
#include "ShotState.h"
#include "core/appstate/VaultOnboarding.h"
#include "core/appstate/VaultRuntimes.h"
#include "support/TestEnv.h"
#include "ui/shell/MainView.h"
#include "ui/shell/SetupProgressCard.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <cstdio>

using namespace mirvo;

int main(int argc, char **argv)
{
    const shot::GermanShotApp app(argc, argv);
    const auto &folder = app.target();
    if (!folder)
        return 2;

    test::TempHome home;
    const QString notes = home.filePath("Notizen");
    test::writeFile(notes + "/Inbox.md", "# Inbox\n\n- [ ] Milch kaufen\n");
    test::writeFile(notes + "/Projekte/Roadmap.md", "# Roadmap\n");
    shot::ShotState shotState(QString {});
    AppState &state = shotState.state();
    if (!state.vaults().list().isEmpty())
        return 3;

    MainView view(state);
    shot::showAtOrigin(view, QSize(1240, 780));
    shot::settle(700);
    const QString size = shot::shootNow(view, *folder + QStringLiteral("/onboarding-sidebar.png"));

    VaultOnboarding(state).adoptVaultFolder(notes);
    auto *card = view.findChild<SetupProgressCard *>();
    if (state.vaults().list().isEmpty() || !card || !card->isVisible())
        return 4;
    shot::settle(1200);
    shot::shootNow(view, *folder + QStringLiteral("/first-steps.png"));
    auto *column = view.findChild<QWidget *>(QStringLiteral("sidebarColumn"));
    if (!column)
        return 5;
    shot::grab(view, QRect(column->mapToGlobal(QPoint(0, 0)), column->size()),
        *folder + QStringLiteral("/first-steps-card.png"));
    std::printf("%s\n", qPrintable(size));
    return 0;
}
