#pragma once

#include <QString>

namespace mirvo::test {

// What the setup wizard prints for a run that takes its vault at the first try, lists the given
// calendar lines ("  [1] Mirvo  —  Konto: Lokal\n"…) and saves.
inline QString wizardTranscript(const QString &calendarLines, const QString &configPath, const QString &vault,
    const QString &chosen, qint64 minutes)
{
    return QStringLiteral(
               "🧭 quorvel — "
               "Ersteinrichtung\n─────────────────────────────\n\n"
               "Schritt 1/3 — Kalenderzugriff\n"
               "Mirvo sucht gleich deine Kalender im Kalenderordner (vdir), den khal liest und vdirsyncer "
               "abgleicht.\n"
               "✓ Kalenderzugriff erteilt.\n\n"
               "Schritt 2/3 — Markdown-Vault\n"
               "Pfad zum Vault (Ordner mit deinen .md-Dateien): "
               "  ℹ️  Kein Git-Repo — Auto-Commit bleibt aus (später per `git init` aktivierbar).\n\n"
               "Schritt 3/3 — Zielkalender für Zeitblöcke (ein Kalender im vdir-Ordner)\n")
        + calendarLines
        + QStringLiteral("Nummer des Zielkalenders: "
                         "Standarddauer für Aufgaben ohne Endzeit in Minuten [Enter = 60]: \n"
                         "✓ Einrichtung abgeschlossen — gespeichert in ")
        + configPath + QStringLiteral("\n  Vault:         ") + vault + QStringLiteral("\n  Zielkalender:  ")
        + chosen + QStringLiteral("\n  Standarddauer: ") + QString::number(minutes)
        + QStringLiteral(" Min.\n\n");
}

} // namespace mirvo::test
