/*
 * Tells the user about configured folders that lie outside the vault. The lines come from
 * ConfiguredFolder; they go into a notice with a settings button or, when a notice is already up,
 * into the status line.
 */
#include "ui/support/OutsideFolderNotice.h"

#include "core/appstate/ConfigPort.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/StatusModel.h"
#include "core/config/ConfiguredFolder.h"
#include "core/i18n/Localization.h"
#include "core/support/AppNotice.h"

#include <QPointer>

namespace mirvo {

void OutsideFolderNotice::offer(
    ConfigPort &config, Navigation &navigation, StatusModel &status, std::function<void()> openSettings)
{
    const QStringList lines = ConfiguredFolder::outsideNotices(config.config());
    if (lines.isEmpty())
        return;
    if (navigation.notice()) {
        status.setText(lines.join(u' '));
        return;
    }
    AppNotice notice;
    notice.title = L("A folder of the configuration lies outside the vault");
    notice.detail = lines.join(u'\n');
    notice.symbol = QStringLiteral("exclamationmark.triangle");
    notice.actionLabel = L("Settings…");
    // The button may be pressed long after this call, so the action holds no plain reference: once
    // the ConfigPort is gone, it does nothing.
    const QPointer<ConfigPort> alive(&config);
    notice.action = [alive, openSettings = std::move(openSettings)] {
        if (alive && openSettings)
            openSettings();
    };
    navigation.setNotice(notice);
}

} // namespace mirvo
