// The about pane in the settings window over a state in a temporary HOME: the restart row follows the
// language choice against the one in effect, "Check now" checks the channel chosen in the pane before
// any Save, and the configuration's place and stored vault path are shown as they are.
#include "../UiRig.h"

#include "core/i18n/AppLanguage.h"
#include "platform/settings/UserDefaults.h"
#include "ui/settings/AboutPane.h"
#include "ui/settings/PathLabel.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/support/UpdateCheck.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

struct AboutRig
{
    test::UiRig rig;
    SettingsWindow *window = nullptr;

    ~AboutRig() { delete SettingsWindow::current(); }

    AboutPane &open(const Config &config)
    {
        window = SettingsWindow::open(rig.start(config), SettingsWindow::about);
        return *qobject_cast<AboutPane *>(window->pane(SettingsWindow::about));
    }
    AboutPane &open() { return open(rig.config()); }
};

void choose(AboutPane &pane, AppLanguage language)
{
    pane.languageBox()->setCurrentIndex(pane.languageBox()->findData(language.rawValue()));
}

TEST(AboutPane, TheRestartRowShowsWhileTheChoiceDiffersFromTheLanguageInEffect)
{
    struct Case
    {
        const char *system; // LANGUAGE
        std::optional<QString> stored; // the override in the user defaults
        AppLanguage inEffect;
    };
    for (const Case &c :
        { Case { "fr", std::nullopt, AppLanguage::system }, Case { "en", std::nullopt, AppLanguage::en },
            Case { "en", QStringLiteral("de"), AppLanguage::de },
            Case { "de", QStringLiteral("en"), AppLanguage::en } }) {
        SCOPED_TRACE(std::string(c.system) + " " + c.stored.value_or("-").toStdString());
        AboutRig about;
        test::ScopedEnv system("LANGUAGE", c.system);
        if (c.stored)
            platform::UserDefaults::standard().setValue(
                QStringLiteral("AppleLanguages"), QStringList { *c.stored });
        AboutPane &pane = about.open();
        EXPECT_EQ(AppLanguage::current(), c.inEffect);
        EXPECT_EQ(pane.languageBox()->currentData().toString(), c.inEffect.rawValue());
        EXPECT_FALSE(pane.restartRow()->isVisibleTo(&pane));
        for (const AppLanguage choice : AppLanguage::allCases()) {
            choose(pane, choice);
            EXPECT_EQ(pane.restartRow()->isVisibleTo(&pane), choice != c.inEffect)
                << choice.rawValue().toStdString();
        }
        choose(pane, c.inEffect);
        EXPECT_FALSE(pane.restartRow()->isVisibleTo(&pane));
    }
}

TEST(AboutPane, CheckNowUsesTheChannelChosenHereWithoutSavingIt)
{
    AboutRig about;
    const QString feed = QUrl::fromLocalFile(about.rig.home.write("appcast.json",
                                                 R"({"stable":{"version":"0.0.1","url":"https://a/1"},)"
                                                 R"("beta":{"version":"999.0-beta","url":"https://a/2"}})"))
                             .toString();
    Config config = about.rig.config();
    config.updateFeed = feed;
    AboutPane &pane = about.open(config);
    EXPECT_TRUE(pane.stableSegment()->isChecked());
    EXPECT_EQ(pane.versionLabel()->text(), UpdateCheck::currentVersion());

    for (const auto &[segment, result] :
        { std::pair { pane.betaSegment(), QStringLiteral("Version 999.0-beta available.") },
            std::pair { pane.stableSegment(),
                QStringLiteral("Mirvo %1 is up to date.").arg(UpdateCheck::currentVersion()) } }) {
        segment->click();
        QSignalSpy checked(&UpdateCheck::shared(), &UpdateCheck::checked);
        pane.checkButton()->click();
        EXPECT_TRUE(pane.checkButton()->isEnabled());
        ASSERT_TRUE(checked.count() > 0 || checked.wait(5000));
        EXPECT_EQ(pane.lastResultLabel()->text(), result);
        EXPECT_TRUE(pane.lastResultLabel()->isVisibleTo(&pane));
    }
    EXPECT_EQ(about.rig.state->config().updateChannel, std::nullopt);
    EXPECT_EQ(Config::read()->updateChannel, std::nullopt);
}

TEST(AboutPane, ShowsTheConfigurationFileAndTheVaultPathAsStored)
{
    for (const QString &stored : { QString(), QStringLiteral("~/Notes") }) {
        SCOPED_TRACE(stored.toStdString());
        AboutRig about;
        Config config = about.rig.config();
        config.vaultPath = stored;
        AboutPane &pane = about.open(config);
        EXPECT_EQ(pane.vaultLabel()->text(), stored);
        EXPECT_EQ(pane.configPathLabel()->path(), Config::path());
        EXPECT_TRUE(pane.configPathLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
        EXPECT_EQ(pane.configPathLabel()->maxLines(), 3);
    }
}

} // namespace
