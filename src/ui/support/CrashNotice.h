#pragma once

class QWidget;

namespace mirvo {

class Navigation;
struct DiagnosticsPorts;

// After a crash of an earlier run: the notice in the sidebar banner that offers to save the
// diagnostics. Each crash report is offered once, whatever the user does with the notice.
class CrashNotice
{
public:
    CrashNotice() = delete;

    // The user default that holds the name of the newest report already offered.
    static constexpr const char *kLastReportKey = "mirvo.lastCrashReport";

    // Shows the notice when the newest crash report of this program has not been offered before
    // and no other notice is up.
    // The notice goes to `navigation`; its action opens the save dialog over `parent` and saves
    // through `diagnostics`; nothing happens once the state behind them is gone.
    static void offerCrashReport(
        Navigation &navigation, const DiagnosticsPorts &diagnostics, QWidget *parent);
};

} // namespace mirvo
