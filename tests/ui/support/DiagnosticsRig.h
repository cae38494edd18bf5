#pragma once

#include "core/appstate/AppState.h"
#include "support/CalendarStateRig.h"
#include "support/CoredumpStandIn.h"
#include "support/TestEnv.h"
#include "support/ZipEntries.h"
#include "ui/shell/SupportPortsOf.h"
#include "ui/support/DiagnosticsArchive.h"
#include "ui/support/DiagnosticsExport.h"

#include <QDir>
#include <QTemporaryDir>

namespace mirvo::test {

// A state over a temporary home, vault and calendar store, a `coredumpctl` stand-in, and a
// temporary folder of the test's own (TMPDIR) in which the archive's work folders appear.
struct DiagnosticsRig
{
    CalendarStateRig rig;
    CoredumpStandIn coredumps;
    QTemporaryDir scratch;
    QString tmp = scratch.filePath("tmp");
    ScopedEnv tmpEnv { "TMPDIR", tmp.toUtf8() };
    QStringList revealed;

    DiagnosticsRig() { QDir().mkpath(tmp); }

    QString home() const { return rig.home.home.path(); }
    AppState &state() { return *rig.state; }
    // The state's ports, a saved archive recorded instead of shown in the file manager.
    DiagnosticsPorts ports()
    {
        DiagnosticsPorts p = diagnosticsPortsOf(state());
        p.reveal = [this](const QString &path) { revealed << path; };
        return p;
    }
    QString destination(const QString &name = QStringLiteral("Diagnostics.zip")) const
    {
        return scratch.filePath(name);
    }

    // The archive's work folders still in TMPDIR.
    QStringList workFolders() const
    {
        return QDir(tmp).entryList(
            { QStringLiteral("Mirvo-Diagnostics-*") }, QDir::AllEntries | QDir::Hidden);
    }

    std::map<QString, QByteArray> build(const QString &destination)
    {
        EXPECT_EQ(DiagnosticsArchive::buildDiagnosticsArchive(ports(), destination), destination);
        const auto entries = zipEntries(destination);
        EXPECT_TRUE(entries.has_value());
        return entries.value_or(std::map<QString, QByteArray> {});
    }
    static QString text(const std::map<QString, QByteArray> &entries, const QString &name)
    {
        const auto it = entries.find(QStringLiteral("Mirvo-Diagnostics/") + name);
        return it == entries.end() ? QStringLiteral("<missing>") : QString::fromUtf8(it->second);
    }
};

} // namespace mirvo::test
