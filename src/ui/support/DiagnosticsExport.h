#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace mirvo {

class AppState;

// Saving the diagnostics archive where the user chooses, from the crash notice and the settings'
// About pane.
class DiagnosticsExport
{
public:
    DiagnosticsExport() = delete;

    // Asks for a destination (a save dialog over `parent` proposing
    // "Mirvo-Diagnostics-<yyyy-MM-dd>.zip") and builds the archive there. Cancelling does nothing.
    static void exportDiagnostics(AppState &state, QWidget *parent);
    // Builds the archive at `destination`; the outcome goes to the status line, and a saved archive
    // is shown in the file manager. True when it was saved.
    static bool exportDiagnosticsTo(AppState &state, const QString &destination);

    // The name the save dialog proposes for today.
    static QString proposedFileName();

    // Stands in for the file manager in tests; an empty function restores it.
    static void setRevealForTesting(std::function<void(const QString &)> reveal);
};

} // namespace mirvo
