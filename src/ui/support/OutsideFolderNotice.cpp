#include "ui/support/OutsideFolderNotice.h"

#include "core/appstate/AppState.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/StatusModel.h"
#include "core/config/ConfiguredFolder.h"
#include "core/i18n/Localization.h"
#include "core/support/AppNotice.h"

#include <QPointer>

namespace mirvo {

void OutsideFolderNotice::offer(AppState &state, std::function<void()> openSettings)
{
    const QStringList lines = ConfiguredFolder::outsideNotices(state.config());
    if (lines.isEmpty())
        return;
    if (state.navigation().notice()) {
        state.status().setText(lines.join(u' '));
        return;
    }
    AppNotice notice;
    notice.title = L("A folder of the configuration lies outside the vault");
    notice.detail = lines.join(u'\n');
    notice.symbol = QStringLiteral("exclamationmark.triangle");
    notice.actionLabel = L("Settings…");
    const QPointer<AppState> weakState(&state);
    notice.action = [weakState, openSettings = std::move(openSettings)] {
        if (weakState && openSettings)
            openSettings();
    };
    state.navigation().setNotice(notice);
}

} // namespace mirvo
