/*
 * Splits the program's arguments, holds the help text and turns a role's outcome into text and an
 * exit status. The command word is taken from the filtered arguments, while the raw list is kept
 * beside them. Normal output goes through the stdio buffer and errors go straight to the
 * descriptor; both printing functions flush standard output, so text buffered earlier comes out
 * ahead of a later error.
 */
#include "core/commands/CommandLine.h"

#include "platform/io/WholeWrite.h"

#include <cstdio>
#include <exception>
#include <unistd.h>

namespace mirvo {

namespace {
QString helpLine(const char *usage, const char *description)
{
    // Pads the usage to 21 characters so the descriptions line up: "mirvo block --all" has 17 and
    // gains four spaces. A longer usage is not cut and would run straight into its description.
    return QStringLiteral("  ") + QString::fromUtf8(usage).leftJustified(21) + QString::fromUtf8(description);
}
} // namespace

CommandLine CommandLine::parse(const QStringList &argumentsWithoutProgram)
{
    CommandLine cl;
    cl.args = argumentsWithoutProgram;
    for (const QString &a : cl.args) {
        if (!a.startsWith(QStringLiteral("-psn")))
            cl.effectiveArgs << a;
    }
    // Read after the filtering, so "-psn_0_1 today" gives "today", and "-psn_0_1" alone gives
    // "app".
    cl.command = cl.effectiveArgs.isEmpty() ? QStringLiteral("app") : cl.effectiveArgs.first();
    return cl;
}

QString CommandLine::helpText()
{
    const QStringList lines = {
        QStringLiteral("Mirvo — lokaler Markdown-Quorvel für Linux (App und CLI)"),
        QStringLiteral("Vault (Markdown/Git) ↔ Kalender (vdir-Ordner: khal liest, vdirsyncer gleicht ab)"),
        QString(),
        QStringLiteral("Befehle:"),
        helpLine("mirvo (app)", "Hauptfenster: Dateibaum | Editor | Planungs-Panel"),
        helpLine("mirvo ui", "Tray-App starten (Tagesübersicht, Block/Sync per Klick)"),
        helpLine("mirvo today", "Tagesübersicht: Termine + heutige/überfällige Aufgaben"),
        helpLine(
            "mirvo block", "Heutige terminierte Aufgaben als Events in den Zielkalender (vdir) schreiben"),
        helpLine("mirvo block --all", "Auch zukünftige terminierte Aufgaben blocken"),
        helpLine("mirvo sync", "Zweiweg-Abgleich: verschobene/gelöschte Events → Markdown aktualisieren"),
        helpLine("mirvo sync --git", "Nach dem Abgleich immer Git commit/pull/push ausführen"),
        helpLine("mirvo mcp", "MCP-Server über stdin/stdout (für Claude & Co.; nicht von Hand starten)"),
        helpLine("mirvo setup", "Ersteinrichtung (Wizard) erneut durchlaufen"),
        helpLine("mirvo config", "Pfad der Konfigurationsdatei anzeigen"),
        helpLine("mirvo help", "  Diese Hilfe"),
        QString(),
        QStringLiteral("Task-Syntax im Vault (Leerzeichen-tolerant):"),
        QStringLiteral("  - [ ] Angebot prüfen >2026-07-13 15:30-16:00"),
        QStringLiteral("  - [ ] Angebot prüfen > 2026-07-13 15:30 - 16:00"),
        QStringLiteral("Nach `mirvo block` ergänzt um:  <!-- evt:ID -->"),
    };
    return lines.join(u'\n');
}

void CommandLine::printError(const QString &message)
{
    std::fflush(stdout);
    platform::writeWhole(STDERR_FILENO, (QStringLiteral("❌ ") + message + u'\n').toUtf8());
}

void CommandLine::printOut(const QString &text)
{
    // The bytes are written by their length, so a null character inside the text does not end the
    // output early.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

int CommandLine::runGuarded(const std::function<Done()> &role)
{
    // A role reports failure by its return value or by an exception derived from std::exception;
    // both end in the same message form and status. Any other thrown type passes through to the
    // caller.
    try {
        if (const Done done = role(); !done.ok()) {
            printError(done.error());
            return 1;
        }
    } catch (const std::exception &e) {
        // The roles outside the core throw their errors, whose what() is the message in UTF-8.
        printError(QString::fromUtf8(e.what()));
        return 1;
    }
    return 0;
}

} // namespace mirvo
