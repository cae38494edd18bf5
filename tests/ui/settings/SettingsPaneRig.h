#pragma once

#include "../UiRig.h"

#include "core/config/Config.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/shell/SettingsPortsOf.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace mirvo::test {

// The settings window opened at one pane over a state with a real vault in a temporary HOME; the
// window is closed when the rig goes.
template<typename Pane> struct SettingsPaneRig
{
    UiRig rig;
    QString paneId;
    SettingsWindow *window = nullptr;

    explicit SettingsPaneRig(QString id)
        : paneId(std::move(id))
    { }
    ~SettingsPaneRig() { delete SettingsWindow::current(); }

    Pane &open(const Config &config)
    {
        AppState &state = rig.start(config);
        window = SettingsWindow::open(settingsPortsOf(state), paneId);
        return *qobject_cast<Pane *>(window->pane(paneId));
    }
    Pane &open() { return open(rig.config()); }

    // Presses Save and reads back the configuration file it wrote.
    Config save()
    {
        window->saveButton()->click();
        const std::optional<Config> written = Config::read();
        EXPECT_TRUE(written);
        return written.value_or(Config());
    }
};

} // namespace mirvo::test
