#pragma once

#include <QString>

namespace mirvo {

struct DiagnosticsPorts;

// The overview of the diagnostics archive: versions and machine, calendar accounts, vaults with
// their sizes and index counts, helper programs and models, and the lab switches. English, not
// localised: it is read by whoever looks into a problem. Paths print the home folder as "~"; the
// e-mail masking happens when the archive is written.
class DiagnosticsSummary
{
public:
    DiagnosticsSummary() = delete;

    // Main thread; waits up to 2 seconds for each vault that does not answer.
    static QString diagnosticsSummary(const DiagnosticsPorts &ports);
};

} // namespace mirvo
