// The about pane in the settings window over a state in a temporary HOME: the restart row follows the
// language choice against the one in effect, "Check now" checks the channel chosen in the pane before
// any Save, and the configuration's place and stored vault path are shown as they are.
#include "../UiRig.h"

#include "core/i18n/AppLanguage.h"
#include "core/i18n/Localization.h"
#include "platform/settings/UserDefaults.h"
#include "ui/settings/AboutPane.h"
#include "ui/settings/PathLabel.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/shell/SettingsPortsOf.h"
#include "ui/support/UpdateCheck.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QUrl>

#include <array>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// The destructor body runs before the members are destroyed, so the settings window goes while the
// rig and its state still exist. Deleting is harmless when no window is open, since current() may
// then be null.
struct AboutRig
{
    test::UiRig rig;
    SettingsWindow *window = nullptr;

    ~AboutRig() { delete SettingsWindow::current(); }

    // Starts the state with this configuration and opens the window on the about pane. The pane
    // belongs to the window, so the reference is good only as long as that is open.
    AboutPane &open(const Config &config)
    {
        window = SettingsWindow::open(settingsPortsOf(rig.start(config)), SettingsWindow::about);
        return *qobject_cast<AboutPane *>(window->pane(SettingsWindow::about));
    }
    AboutPane &open() { return open(rig.config()); }
};

// Finds the entry by the raw value it carries, not by its caption, so this works in either display
// language.
void choose(AboutPane &pane, AppLanguage language)
{
    pane.languageBox()->setCurrentIndex(pane.languageBox()->findData(language.rawValue()));
}

TEST(AboutPane, ShowsTheStoredChoiceAndOffersARestartOnlyForAnotherLanguage)
{
    struct Case
    {
        const char *system; // LANGUAGE
        std::optional<QString> stored; // the override in the user defaults
        const char *shown; // the tables of this process
        AppLanguage picked; // what the picker shows at first
        // Indexed by the integer value of the language, so the order system, de, en has to match
        // that of AppLanguage.
        std::array<bool, 3> restartFor; // system, de, en
    };
    // A restart is offered when the choice would lead to other tables than those in use. In the
    // "fr" row the process shows English: the system choice leads to English again and changes
    // nothing, "Deutsch" does. In the row after it German is stored on an English desktop, so
    // going back to the system choice needs a restart.
    for (const Case &c : {
             // Nothing chosen on a German desktop: "System language", and "Deutsch" changes nothing.
             Case { "de", std::nullopt, "de", AppLanguage::system, { false, false, true } },
             Case { "fr", std::nullopt, "en", AppLanguage::system, { false, true, false } },
             Case { "en", QStringLiteral("de"), "de", AppLanguage::de, { true, false, true } },
             Case { "de", QStringLiteral("en"), "en", AppLanguage::en, { true, true, false } },
             Case { "de", QStringLiteral("de"), "de", AppLanguage::de, { false, false, true } },
         }) {
        SCOPED_TRACE(std::string(c.system) + " " + c.stored.value_or("-").toStdString());
        AboutRig about;
        test::ScopedEnv system("LANGUAGE", c.system);
        if (c.stored)
            platform::UserDefaults::standard().setValue(
                QStringLiteral("AppleLanguages"), QStringList { *c.stored });
        // The process does not restart between the rows, so the tables it would have loaded at its
        // start are set by hand.
        Localization::setActiveLanguage(QString::fromLatin1(c.shown));
        AboutPane &pane = about.open();
        EXPECT_EQ(pane.languageBox()->currentData().toString(), c.picked.rawValue());
        if (c.picked == AppLanguage::system) {
            EXPECT_EQ(pane.languageBox()->currentText(),
                c.shown == std::string("de") ? QStringLiteral("Systemsprache")
                                             : QStringLiteral("System language"));
        }
        // isVisibleTo() asks whether the row would show within the pane, whatever the window
        // itself is doing. Merely opening the pane must not offer a restart.
        EXPECT_FALSE(pane.restartRow()->isVisibleTo(&pane));
        // The choices are made one after another in the same pane, so the row has to vanish again
        // as well: in the "fr" row it goes from hidden to shown to hidden.
        for (const AppLanguage choice : AppLanguage::allCases()) {
            choose(pane, choice);
            EXPECT_EQ(pane.restartRow()->isVisibleTo(&pane), c.restartFor[std::size_t(int(choice))])
                << choice.rawValue().toStdString();
        }
        choose(pane, c.picked);
        EXPECT_FALSE(pane.restartRow()->isVisibleTo(&pane));
        Localization::setActiveLanguage(QStringLiteral("en"));
    }
}

TEST(AboutPane, CheckNowUsesTheChannelChosenHereWithoutSavingIt)
{
    AboutRig about;
    // The feed is a local file, so no network is needed. Its two versions lie far apart, 0.0.1 and
    // 999.0-beta, and the result text therefore tells which channel was asked.
    const QString feed = QUrl::fromLocalFile(about.rig.home.write("appcast.json",
                                                 R"({"stable":{"version":"0.0.1","url":"https://a/1"},)"
                                                 R"("beta":{"version":"999.0-beta","url":"https://a/2"}})"))
                             .toString();
    Config config = about.rig.config();
    config.updateFeed = feed;
    // The stored file too, so that a channel saved by a check would show in it.
    EXPECT_TRUE(config.save().ok());
    AboutPane &pane = about.open(config);
    EXPECT_TRUE(pane.stableSegment()->isChecked());
    EXPECT_EQ(pane.versionLabel()->text(), UpdateCheck::currentVersion());

    // Beta comes first, so the stable check also has to replace the result left by the one before.
    for (const auto &[segment, result] :
        { std::pair { pane.betaSegment(), QStringLiteral("Version 999.0-beta available.") },
            std::pair { pane.stableSegment(),
                QStringLiteral("Mirvo %1 is up to date.").arg(UpdateCheck::currentVersion()) } }) {
        segment->click();
        // The spy exists before the click because the check may finish within it. In that case the
        // count is already above 0 and wait() is skipped, as it would wait for a further signal.
        QSignalSpy checked(&UpdateCheck::shared(), &UpdateCheck::checked);
        pane.checkButton()->click();
        EXPECT_TRUE(pane.checkButton()->isEnabled());
        ASSERT_TRUE(checked.count() > 0 || checked.wait(5000));
        EXPECT_EQ(pane.lastResultLabel()->text(), result);
        EXPECT_TRUE(pane.lastResultLabel()->isVisibleTo(&pane));
    }
    // Neither the running state nor the file on disk may have taken up the channel. It was only
    // picked in the pane.
    EXPECT_EQ(about.rig.state->config().updateChannel, std::nullopt);
    const std::optional<Config> stored = Config::read();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->updateChannel, std::nullopt);
}

TEST(AboutPane, ShowsTheConfigurationFileAndTheVaultPathAsStored)
{
    // A leading "~" has to appear as written, not expanded to the home directory.
    for (const QString &stored : { QString(), QStringLiteral("~/Notes") }) {
        SCOPED_TRACE(stored.toStdString());
        AboutRig about;
        Config config = about.rig.config();
        config.vaultPath = stored;
        AboutPane &pane = about.open(config);
        EXPECT_EQ(pane.vaultLabel()->text(), stored);
        EXPECT_EQ(pane.configPathLabel()->path(), Config::path());
        // The path can be selected with the mouse, so that it can be copied, and a long one may
        // take up to three lines.
        EXPECT_TRUE(pane.configPathLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
        EXPECT_EQ(pane.configPathLabel()->maxLines(), 3);
    }
}

} // namespace
