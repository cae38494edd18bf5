// The settings window's lab pane over a state in a temporary HOME: the switches edit the window's
// copy, the cover-search key is never shown and "Remove key" only empties the field, "Copy program
// path" puts this program's path on the clipboard at once, and the Development footer reads the
// same in every language.
#include "SettingsPaneRig.h"

#include "core/assistant/MCPClientConfig.h"
#include "ui/settings/LabPane.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/settings/ToggleSwitch.h"
#include "ui/shell/SettingsPortsOf.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// Binds the shared pane rig to the lab page; open() then returns that page's pane and save() the
// configuration as saved.
struct LabFixture : test::SettingsPaneRig<LabPane>
{
    LabFixture()
        : SettingsPaneRig(SettingsWindow::lab)
    { }
};

TEST(LabPane, SwitchesEditTheCopyAndSaveWritesThem)
{
    LabFixture f;
    Config start = f.rig.config();
    // Git starts switched on, so the clicks below test both directions: three switches go on and
    // this one goes off.
    start.gitAutoCommit = true;
    LabPane &pane = f.open(start);
    EXPECT_TRUE(pane.gitSwitch()->isChecked());
    EXPECT_FALSE(pane.taskCreateSwitch()->isChecked());

    pane.taskCreateSwitch()->click();
    pane.developerMenuSwitch()->click();
    pane.graphSwitch()->click();
    pane.gitSwitch()->click();
    const SettingsWorkingCopy &copy = f.window->copy();
    EXPECT_TRUE(copy.mcpTaskCreateOn);
    EXPECT_TRUE(copy.devMenuOn);
    EXPECT_TRUE(copy.graphOn);
    EXPECT_FALSE(copy.gitOn);
    // The clicks reached the window's copy only; the state's configuration still has no value
    // until save().
    EXPECT_EQ(f.rig.state->config().mcpTaskCreate, std::nullopt);

    const Config saved = f.save();
    EXPECT_EQ(saved.mcpTaskCreate, true);
    EXPECT_EQ(saved.developerMenu, true);
    EXPECT_EQ(saved.graphEnabled, true);
    // Switched off is saved as no value, not as false.
    EXPECT_EQ(saved.gitAutoCommit, std::nullopt);
}

struct KeyCase
{
    const char *name;
    const char *typed;
    bool removable;
};

class LabPaneKey : public testing::TestWithParam<KeyCase>
{
};

TEST_P(LabPaneKey, RemoveKeyOnlyForAKeyWithMoreThanBlanks)
{
    LabFixture f;
    LabPane &pane = f.open();
    // isVisibleTo() asks whether the button would show if the pane did, so the answer does not
    // hang on the window being on screen.
    EXPECT_FALSE(pane.removeKeyButton()->isVisibleTo(&pane));
    const QString typed = QString::fromUtf8(GetParam().typed);
    pane.keyField()->setText(typed);
    EXPECT_EQ(pane.removeKeyButton()->isVisibleTo(&pane), GetParam().removable);
    // The copy takes the text exactly as typed, blanks included; blanks matter for the button
    // alone.
    EXPECT_EQ(f.window->copy().unsplashKey, typed);
    EXPECT_EQ(pane.keyField()->text(), typed);
}

// Covers the edge of what counts as blank: tabs and the no-break space do, while a single letter,
// or a key with blanks around it, makes the key removable.
INSTANTIATE_TEST_SUITE_P(Keys, LabPaneKey,
    testing::Values(KeyCase { "OneCharacter", "k", true }, KeyCase { "BlanksAndTabs", " \t  \t", false },
        KeyCase { "NoBreakSpace", "\u00a0", false }, KeyCase { "KeyInBlanks", "\t key ", true }),
    [](const testing::TestParamInfo<KeyCase> &row) { return std::string(row.param.name); });

TEST(LabPane, RemoveKeyEmptiesTheFieldOnlyAndTheKeyIsNeverShown)
{
    LabFixture f;
    Config start = f.rig.config();
    start.unsplashAccessKey = QStringLiteral("own-key-123");
    LabPane &pane = f.open(start);
    EXPECT_EQ(pane.keyField()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(pane.keyField()->displayText().contains("own-key"));
    ASSERT_TRUE(pane.removeKeyButton()->isVisibleTo(&pane));

    pane.removeKeyButton()->click();
    // The field is empty, yet the configuration checked below still holds the key: the button
    // works on the window's copy.
    EXPECT_EQ(pane.keyField()->text(), QString());
    EXPECT_FALSE(pane.removeKeyButton()->isVisibleTo(&pane));
    EXPECT_EQ(f.rig.state->config().unsplashAccessKey, QStringLiteral("own-key-123"));

    f.window->cancelButton()->click();
    // The cancelled window has to be gone before another is opened; current() turning null shows
    // that.
    EXPECT_TRUE(test::waitFor([] { return SettingsWindow::current() == nullptr; }));
    EXPECT_EQ(f.rig.state->config().unsplashAccessKey, QStringLiteral("own-key-123"));

    // Save is what removes it.
    f.window = SettingsWindow::open(settingsPortsOf(*f.rig.state), SettingsWindow::lab);
    // Fetched from the new window, since the earlier pane reference belongs to the one that was
    // closed.
    qobject_cast<LabPane *>(f.window->pane(SettingsWindow::lab))->removeKeyButton()->click();
    const Config saved = f.save();
    // An emptied field is saved as no key at all, not as an empty string.
    EXPECT_EQ(saved.unsplashAccessKey, std::nullopt);
}

TEST(LabPane, CopyProgramPathPutsThisProgramOnTheClipboardAtOnce)
{
    LabFixture f;
    LabPane &pane = f.open();
    // A known other text goes in first, so a path left over from elsewhere cannot make the test
    // pass.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    pane.copyPathButton()->click();
    // Cancelling discards the settings but must leave the clipboard alone, as copying is not part
    // of what Save does.
    f.window->cancelButton()->click();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_EQ(copied, MCPClientConfig::executable());
    // Canonical paths resolve symbolic links, so two spellings of the same program compare equal.
    EXPECT_EQ(QFileInfo(copied).canonicalFilePath(),
        QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}

TEST(LabPane, CoverFooterNamesTheDeveloperPage)
{
    LabFixture f;
    LabPane &pane = f.open();
    EXPECT_TRUE(pane.coverFooter()->text().contains("(https://unsplash.com/developers), the cover picker"));
}

TEST(LabPane, DevelopmentFooterReadsTheSameInEveryLanguage)
{
    const char *english = "Performance report, measurement, and pointer diagnostics — for troubleshooting "
                          "together with support.";
    for (const char *language : { "de", "en" }) {
        LabFixture f;
        // Set before the pane is opened, because its texts are expected in this language from the
        // start. Each pass has a fixture of its own.
        Localization::setActiveLanguage(QString::fromLatin1(language));
        LabPane &pane = f.open();
        EXPECT_EQ(pane.developmentFooter()->text(), QString::fromUtf8(english)) << language;
        // The pane around it does speak the language.
        EXPECT_EQ(pane.copyPathButton()->text(),
            QString::fromUtf8(language == std::string("de") ? "Programmpfad kopieren" : "Copy program path"));
    }
    // The active language outlives the fixture, so English is put back for the tests that run
    // later in the same process.
    Localization::setActiveLanguage(QStringLiteral("en"));
}

} // namespace
