// The first-run view in the sidebar: shown exactly while no vault is listed, and its ways to a
// vault (the folder question, a dropped folder).
#include "OnboardingRig.h"

#include "core/appstate/StatusModel.h"
#include "core/appstate/VaultRuntimes.h"
#include "ui/shell/PanePorts.h"
#include "ui/sidebar/FileTreePane.h"
#include "ui/sidebar/NewItemBar.h"
#include "ui/sidebar/VaultOnboardingView.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// Reads the configuration anew on each call, so calls before and after an action can be compared.
// The paths keep the order of the vault list.
QStringList vaultPaths(AppState &state)
{
    QStringList paths;
    for (const VaultConfig &v : state.config().resolvedVaults())
        paths << v.path;
    return paths;
}

// The caller owns the result. A colon marks an item as a web address; anything else is taken as a
// local path, so a folder used here must not have a colon in its path.
QMimeData *filesData(const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << (path.contains(u':') ? QUrl(path) : QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Drags the items onto the zone and lets them go; whether the zone lit up while they hovered.
bool dragAndDrop(VaultDropZone &zone, const QStringList &paths)
{
    // The drag events only point to the data, so it has to outlive both of them.
    std::unique_ptr<QMimeData> data(filesData(paths));
    const QPoint centre = zone.rect().center();
    QDragEnterEvent enter(
        centre, Qt::CopyAction | Qt::LinkAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so the zone's state can be read on the next line.
    QCoreApplication::sendEvent(&zone, &enter);
    const bool lit = zone.dropping();
    // As in a real drag, a drop follows only if the zone accepted the enter event. A refused web
    // address therefore never reaches the drop handling, which is why its row expects an empty
    // status.
    if (enter.isAccepted()) {
        QDropEvent drop(
            QPointF(centre), Qt::CopyAction | Qt::LinkAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&zone, &drop);
        EXPECT_FALSE(zone.dropping()) << "the tint goes with the drop";
    }
    // Lets work that was queued by the events run before the caller checks the vaults and the
    // status.
    QCoreApplication::processEvents();
    return lit;
}

TEST(VaultOnboardingView, ShownWhileNoVaultIsListedAndLeftForTheTreeOnceAFolderIsChosen)
{
    test::NoVaultRig rig;
    const QString notes = rig.home.filePath("Notes");
    QDir().mkpath(notes);
    FileTreePane pane(sidebarPortsOf(*rig.state));
    pane.resize(280, 700);
    pane.show();
    EXPECT_EQ(pane.shownContent(), "onboarding");
    EXPECT_FALSE(pane.newItemBar().isVisible()) << "a new note has no place yet";

    {
        // A cancelled question leaves everything as it was.
        test::ScriptedFolderQuestion cancel(std::nullopt);
        pane.onboarding().chooseButton()->click();
        EXPECT_EQ(cancel.asked(), 1);
        EXPECT_TRUE(vaultPaths(*rig.state).isEmpty());
        EXPECT_EQ(pane.shownContent(), "onboarding");
    }
    // The cancelling question has ended with its block; this one answers with the folder and stays
    // in place until the test ends.
    test::ScriptedFolderQuestion choose(notes);
    pane.onboarding().chooseButton()->click();
    EXPECT_EQ(vaultPaths(*rig.state), QStringList { notes });
    // The status names the last part of the path, not the whole path under the temporary HOME.
    EXPECT_EQ(rig.state->status().text(), "Vault: Notes");
    EXPECT_EQ(pane.shownContent(), "list");
    EXPECT_FALSE(pane.onboarding().isVisible());
    EXPECT_TRUE(pane.newItemBar().isVisible());
}

TEST(VaultOnboardingView, ReturnAsksForAFolder)
{
    test::NoVaultRig rig;
    VaultOnboardingView view(sidebarPortsOf(*rig.state).adoption);
    test::ScriptedFolderQuestion cancel(std::nullopt);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes straight to the view, so the test needs neither a shown window nor keyboard
    // focus. The cancelled answer keeps it to the question alone.
    QCoreApplication::sendEvent(&view, &press);
    EXPECT_EQ(cancel.asked(), 1);
}

struct DropCase
{
    const char *name;
    QStringList dropped; // relative to HOME; a web address as it is
    // Separate from the adoption: a Markdown file lights the zone as well and is turned down only
    // once it is dropped.
    bool lit; // whether the zone lights up while they hover
    // A null pointer stands for no vault and is turned into an empty list before comparing.
    const char *adopted; // the vault afterwards, relative to HOME, or none
    const char *status;
};

class VaultDrop : public ::testing::TestWithParam<DropCase>
{
};

TEST_P(VaultDrop, AdoptsOnlyTheFirstItemAndOnlyAFolder)
{
    const DropCase &row = GetParam();
    test::NoVaultRig rig;
    // All three folders exist in every row, so when "Beta" is not adopted after a file, the reason
    // cannot be that it is missing.
    for (const char *folder : { "Alpha", "Beta", "Gamma" })
        QDir().mkpath(rig.home.filePath(folder));
    rig.home.write("Readme.md", "# Readme\n");
    QStringList dropped;
    // Uses the same colon rule as filesData, so web addresses pass through unchanged and the rest
    // become absolute paths.
    for (const QString &item : row.dropped)
        dropped << (item.contains(u':') ? item : rig.home.filePath(item));

    VaultOnboardingView view(sidebarPortsOf(*rig.state).adoption);
    view.resize(280, 600);
    view.show();
    // This call does the dropping, so it must come before the checks of the vaults and the status.
    EXPECT_EQ(dragAndDrop(*view.dropZone(), dropped), row.lit);
    EXPECT_EQ(vaultPaths(*rig.state),
        row.adopted ? QStringList { rig.home.filePath(row.adopted) } : QStringList {});
    EXPECT_EQ(rig.state->status().text(), row.status);
}

// With three folders only Alpha is adopted. With a file first, the folder behind it is not tried:
// the whole drop is refused with a message.
INSTANTIATE_TEST_SUITE_P(Rows, VaultDrop,
    ::testing::Values(
        DropCase { "ThreeFolders", { "Alpha", "Beta", "Gamma" }, true, "Alpha", "Vault: Alpha" },
        DropCase { "AMarkdownFile", { "Readme.md" }, true, nullptr, "That is not a folder." },
        DropCase { "AFileBeforeAFolder", { "Readme.md", "Beta" }, true, nullptr, "That is not a folder." },
        DropCase { "AWebAddress", { "https://example.org/notes" }, false, nullptr, "" }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
