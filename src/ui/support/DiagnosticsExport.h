#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace mirvo {

struct DiagnosticsPorts;

// Saving the diagnostics archive where the user chooses, from the crash notice and the settings'
// About pane.
class DiagnosticsExport
{
public:
    DiagnosticsExport() = delete;

    // Asks for a destination (a save dialog over `parent` proposing
    // "Mirvo-Diagnostics-<yyyy-MM-dd>.zip") and builds the archive there. Cancelling does nothing.
    // The failure told on the status line, for the window the person asked from to show as well;
    // none when the archive was saved or the dialog cancelled.
    static std::optional<QString> exportDiagnostics(const DiagnosticsPorts &ports, QWidget *parent);
    // Builds the archive at `destination`; the outcome goes to the status line, and a saved archive
    // is shown (the ports' `reveal`, else the file manager). The failure told; none when it was
    // saved.
    static std::optional<QString> exportDiagnosticsTo(
        const DiagnosticsPorts &ports, const QString &destination);

    // The name the save dialog proposes for today.
    static QString proposedFileName();
};

} // namespace mirvo
