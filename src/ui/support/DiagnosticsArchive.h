#pragma once

#include <QString>

namespace mirvo {

struct DiagnosticsPorts;

// The diagnostics archive: a ZIP file whose folder "Mirvo-Diagnostics" holds the overview, the
// configuration without its access key, the tails of the recording, transcription and language-
// model logs, the performance report and the newest crash reports. Every text but the crash
// reports prints the home folder as "~" and masks e-mail addresses.
class DiagnosticsArchive
{
public:
    DiagnosticsArchive() = delete;

    // The top folder's name inside the archive.
    static constexpr const char *kFolder = "Mirvo-Diagnostics";
    static constexpr int kLogLines = 200;
    static constexpr int kCrashReports = 3;

    // Builds the archive in a private work folder (mode 0700) below the temporary folder, which is
    // removed afterwards whatever happens, and puts it at `destination`, replacing a file there only
    // once the new one is complete. Returns the destination. Main thread; throws QuorvelError.
    static QString buildDiagnosticsArchive(const DiagnosticsPorts &ports, const QString &destination);
};

} // namespace mirvo
