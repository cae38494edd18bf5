// The storage pane over a working copy: one section per vault, the first headed as the primary one,
// "Remove vault" only while two or more are listed, "Add vault…" through a stand-in folder question.
#include "ui/settings/StoragePane.h"
#include "core/config/SettingsWorkingCopy.h"
#include "core/i18n/Localization.h"
#include "support/TestEnv.h"
#include "support/Wait.h"
#include "ui/settings/PathLabel.h"
#include "ui/settings/SettingsForm.h"
#include "ui/settings/ToggleSwitch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// The pane works on `copy` and the chooser holds a pointer to the rig, so the rig must stay in
// place and outlive the pane. Tests ensure this by declaring it first.
struct StorageRig
{
    test::TempHome home;
    SettingsWorkingCopy copy;
    std::optional<QString> answer; // what the folder question answers
    int asked = 0;

    // Headers are compared with their English texts, so the language must not depend on the
    // machine.
    StorageRig() { Localization::setActiveLanguage(QStringLiteral("en")); }

    // The folder question, answered with `answer`.
    StoragePane::FolderChooser chooser()
    {
        // Reads `answer` at the moment of the question and not when the chooser is made, so a test
        // can change it between two clicks on the same pane.
        return [this](QWidget *) {
            ++asked;
            return answer;
        };
    }

    // `folder` serves twice: below the temporary HOME as the vault's path, and unchanged as its
    // name.
    void addVault(const QString &id, const QString &folder, bool shared = false)
    {
        copy.vaultList.append({ id, home.filePath(folder), folder, shared, std::nullopt, std::nullopt });
    }
};

// Puts each section's header and whether it offers removal into one string, so a whole pane
// compares at once: two vaults give "Vault (primary)+remove" and "Vault+remove". `remove` is null
// where no button is offered.
QStringList headers(const StoragePane &pane)
{
    QStringList out;
    for (const StoragePane::VaultSection &s : pane.vaultSections())
        out << s.header->text() + (s.remove ? "+remove" : "");
    return out;
}

// Goes from one vault to two and back to one, because the button depends on the count and the
// heading on the position; both must be worked out again after each change.
TEST(StoragePane, RemoveIsOfferedFromTwoVaultsAndTheNextBecomesPrimary)
{
    StorageRig rig;
    rig.addVault("ID-A", "Notes");
    StoragePane pane(rig.copy, rig.chooser());
    EXPECT_EQ(headers(pane), QStringList { "Vault (primary)" });

    rig.answer = rig.home.filePath("Team");
    pane.addButton()->click();
    // The first vault gains its button too, since with two listed either of them may go.
    EXPECT_EQ(headers(pane), QStringList({ "Vault (primary)+remove", "Vault+remove" }));

    pane.vaultSections().first().remove->click();
    // The section may go only after further turns of the event loop, whereas the added one above
    // is expected at once.
    ASSERT_TRUE(test::turnUntil([&pane] { return pane.vaultSections().size() == 1; }));
    EXPECT_EQ(headers(pane), QStringList { "Vault (primary)" });
    ASSERT_EQ(rig.copy.vaultList.size(), 1);
    EXPECT_EQ(rig.copy.vaultList.first().path, rig.home.filePath("Team"));
    EXPECT_EQ(pane.vaultSections().first().name->text(), "Team");
}

// The cases run in order on one pane and build on each other: the list holds 1 vault, stays at 1
// for the cancelled and the repeated folder, then grows to 2 and 3.
TEST(StoragePane, AddingListsANewFolderOnceByItsPathText)
{
    StorageRig rig;
    rig.addVault("ID-A", "Notes");
    StoragePane pane(rig.copy, rig.chooser());
    const QString listed = rig.home.filePath("Notes");
    struct Case
    {
        const char *name;
        std::optional<QString> answer;
        bool added;
    };
    // Paths are compared as text: the listed path with "/" at its end is another string, and so is
    // added although it names the same folder.
    for (const Case &c :
        { Case { "cancelled", std::nullopt, false }, Case { "already listed", listed, false },
            Case { "same folder, other spelling", listed + "/", true },
            Case { "new folder", rig.home.filePath("Archive/Projects"), true } }) {
        SCOPED_TRACE(c.name);
        rig.answer = c.answer;
        const qsizetype before = rig.copy.vaultList.size();
        pane.addVault();
        // Stops here on a mismatch, because last() below would otherwise look at an entry from an
        // earlier case.
        ASSERT_EQ(rig.copy.vaultList.size(), before + (c.added ? 1 : 0));
        ASSERT_EQ(pane.vaultSections().size(), rig.copy.vaultList.size());
        if (!c.added)
            continue;
        const VaultConfig &entry = rig.copy.vaultList.last();
        EXPECT_EQ(entry.path, *c.answer);
        EXPECT_EQ(entry.name, VaultConfig::recommendedName(*c.answer));
        EXPECT_FALSE(entry.manualShared);
        EXPECT_EQ(entry.icon, std::nullopt);
        EXPECT_EQ(entry.color, std::nullopt);
        // The id must be a UUID in upper case without braces, in groups of 8, 4, 4, 4 and 12
        // digits.
        EXPECT_TRUE(
            QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$").match(entry.id).hasMatch())
            << entry.id.toStdString();
        EXPECT_EQ(pane.vaultSections().last().path->path(), *c.answer);
    }
    EXPECT_EQ(rig.copy.vaultList.last().name, "Projects");
    // Positions 1 and 2 are the two vaults added here; position 0 is the one the rig put in with
    // an id of its own.
    EXPECT_NE(rig.copy.vaultList.at(1).id, rig.copy.vaultList.at(2).id);
    // One question for each of the four cases, including the two that added nothing.
    EXPECT_EQ(rig.asked, 4);
}

TEST(StoragePane, NameAndSharedEditTheCopyAndTheBadgeFollows)
{
    StorageRig rig;
    rig.addVault("ID-A", "Notes");
    rig.addVault("ID-B", "Team");
    StoragePane pane(rig.copy, rig.chooser());
    // The copied section keeps pointing at the pane's widgets, so neither edit below may rebuild
    // the sections; the badge read after the click has to be the same label.
    const StoragePane::VaultSection team = pane.vaultSections().at(1);
    EXPECT_EQ(SettingsForm::symbolLineText(team.badge), "Privat");
    EXPECT_EQ(SettingsForm::symbolLineSymbol(team.badge), "lock.fill");

    team.shared->click();
    EXPECT_TRUE(rig.copy.vaultList.at(1).manualShared);
    EXPECT_FALSE(rig.copy.vaultList.at(0).manualShared);
    EXPECT_EQ(SettingsForm::symbolLineText(team.badge), "Geteilt");
    EXPECT_EQ(SettingsForm::symbolLineSymbol(team.badge), "person.2.fill");

    team.name->setFocus();
    team.name->selectAll();
    // Deleting the selection counts as an edit by the user and emits textEdited, which setText()
    // does not.
    team.name->del();
    // An empty name is taken over as it is, neither refused nor filled in from the folder.
    EXPECT_EQ(rig.copy.vaultList.at(1).name, QString());
    EXPECT_EQ(rig.copy.vaultList.at(0).name, "Notes");
}

// A long path keeps its start and its end on at most two lines.
TEST(StoragePane, ALongPathLosesItsMiddle)
{
    // 10 + 20 × 12 + 4 = 254 characters. Two lines of 240 pixels leave less than 2 pixels for
    // each, so the path cannot fit whole.
    const QString path = QStringLiteral("/home/ada/") + QString("Verzeichnis/").repeated(20) + "Ende";
    PathLabel label(path, 2);
    const QString shown = label.fittedText(240);
    EXPECT_LT(shown.size(), path.size());
    EXPECT_TRUE(shown.startsWith("/home/ada/")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("Ende")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    const QFontMetrics metrics(label.font());
    // Wraps the shortened text afresh and measures it independently of the label; the 10000 leaves
    // the height free, so a third line would show.
    EXPECT_LE(metrics.boundingRect(QRect(0, 0, 240, 10000), Qt::TextWordWrap, shown).height(),
        2 * metrics.lineSpacing());
    // With room to spare the path comes back unchanged, without an ellipsis.
    EXPECT_EQ(label.fittedText(100000), path);
    // The layout gives it the height of its lines.
    label.resize(240, 10);
    EXPECT_GE(label.heightForWidth(240), 2 * metrics.lineSpacing());
}

} // namespace
