#include "ui/support/CrashNotice.h"

#include "core/appstate/ConfigPort.h"
#include "core/appstate/Navigation.h"
#include "core/i18n/Localization.h"
#include "core/support/AppNotice.h"
#include "platform/crash/CrashReports.h"
#include "platform/settings/UserDefaults.h"
#include "ui/support/DiagnosticsExport.h"
#include "ui/support/DiagnosticsPorts.h"

#include <QPointer>
#include <QWidget>

namespace mirvo {

void CrashNotice::offerCrashReport(
    Navigation &navigation, const DiagnosticsPorts &diagnostics, QWidget *parent)
{
    // The banner holds one notice. One that is up already (text kept when the last run could not
    // save it) is not pushed away: the crash is offered at the next start instead.
    if (navigation.notice())
        return;
    const QList<platform::CrashReport> newest = platform::CrashReports::newest(1);
    if (newest.isEmpty())
        return;
    const QString name = newest.constFirst().name;
    auto &defaults = platform::UserDefaults::standard();
    const QString key = QString::fromLatin1(kLastReportKey);
    if (defaults.value(key).toString() == name)
        return;
    // Remembered before anything is shown: a report is offered once, also when the notice is
    // dismissed or the program ends before an answer.
    defaults.setValue(key, name);

    AppNotice notice;
    notice.title = L("Mirvo quit unexpectedly last time");
    notice.detail = L("Nothing is sent on its own. Save the diagnostics if you want the cause looked at.");
    notice.symbol = QStringLiteral("exclamationmark.triangle");
    notice.actionLabel = L("Save diagnostics …");
    // The parts live as long as the state behind the configuration port.
    const QPointer<ConfigPort> alive(&diagnostics.config);
    const QPointer<QWidget> weakParent(parent);
    notice.action = [alive, diagnostics, weakParent] {
        if (alive)
            DiagnosticsExport::exportDiagnostics(diagnostics, weakParent.data());
    };
    navigation.setNotice(notice);
}

} // namespace mirvo
