#include "core/commands/Wizard.h"

#include "core/commands/ConsoleCalendar.h"

#include "platform/paths/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <optional>

namespace mirvo {

namespace {

// Without this the dialogue would repeat its question for ever once the input is gone (a closed
// pipe, Ctrl-D).
Failure inputEnded()
{
    return Failure { QStringLiteral("Eingabe beendet — Einrichtung abgebrochen, nichts gespeichert.") };
}

// The prompt, one blank, then one answer trimmed at both ends; no value at the end of input.
std::optional<QString> ask(const ConsoleIo &io, const QString &prompt)
{
    io.write(prompt + u' ');
    const std::optional<QString> line = io.readLine();
    if (!line)
        return std::nullopt;
    return line->trimmed();
}

// A decimal integer with an optional sign and nothing else.
std::optional<qint64> decimalInteger(const QString &text)
{
    qsizetype i = 0;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-'))
        i = 1;
    if (i == text.size())
        return std::nullopt;
    for (qsizetype k = i; k < text.size(); ++k) {
        if (text[k] < u'0' || text[k] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

Result<QString> askVaultFolder(const ConsoleIo &io)
{
    for (;;) {
        const std::optional<QString> answer
            = ask(io, QStringLiteral("Pfad zum Vault (Ordner mit deinen .md-Dateien):"));
        if (!answer)
            return inputEnded();
        const QString path = Wizard::normalize(*answer);
        if (!path.isEmpty() && QFileInfo(path).isDir())
            return path;
        io.printLine(QStringLiteral("  ✗ Ordner nicht gefunden: ")
            + (path.isEmpty() ? QStringLiteral("(leer)") : path) + QStringLiteral(" — bitte erneut."));
    }
}

Result<WizardCalendars::Calendar> askCalendar(
    const ConsoleIo &io, const QList<WizardCalendars::Calendar> &calendars)
{
    for (qsizetype i = 0; i < calendars.size(); ++i) {
        io.printLine(QStringLiteral("  [%1] ").arg(i + 1) + calendars[i].title
            + QStringLiteral("  —  Konto: ") + calendars[i].account);
    }
    for (;;) {
        io.write(QStringLiteral("Nummer des Zielkalenders: "));
        const std::optional<QString> line = io.readLine();
        if (!line)
            return inputEnded();
        const std::optional<qint64> n = decimalInteger(line->trimmed());
        if (n && *n >= 1 && *n <= calendars.size())
            return calendars[qsizetype(*n - 1)];
        io.printLine(QStringLiteral("  ✗ Bitte eine Zahl zwischen 1 und %1 eingeben.").arg(calendars.size()));
    }
}

qint64 askDuration(const ConsoleIo &io)
{
    // The end of input counts as an empty answer here: the default is a sound choice.
    const QString answer
        = ask(io, QStringLiteral("Standarddauer für Aufgaben ohne Endzeit in Minuten [Enter = 60]:"))
              .value_or(QString());
    const std::optional<qint64> minutes = decimalInteger(answer);
    return minutes && *minutes >= 1 ? *minutes : 60;
}

// Two spellings of one folder: the same once cleaned, or the same folder on disk.
bool sameFolder(const QString &a, const QString &b)
{
    const QString left = QDir::cleanPath(expandTilde(a));
    const QString right = QDir::cleanPath(expandTilde(b));
    if (left == right)
        return true;
    const QString canonical = QFileInfo(left).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(right).canonicalFilePath();
}

// The window, the assistant server and the console all take the first vault of a list as the
// one they work on: the chosen folder goes first, as it was listed (name, icon, colour) or as a
// new entry, and the other vaults follow in their order.
void makePrimary(Config &config, const QString &vaultPath)
{
    if (!config.vaults || config.vaults->isEmpty())
        return;
    QList<VaultConfig> &list = *config.vaults;
    const auto listed = std::find_if(
        list.begin(), list.end(), [&](const VaultConfig &v) { return sameFolder(v.path, vaultPath); });
    VaultConfig chosen;
    if (listed != list.end()) {
        chosen = *listed;
        list.erase(listed);
    } else {
        chosen.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        chosen.path = vaultPath;
        chosen.name = VaultConfig::recommendedName(vaultPath);
        chosen.manualShared = config.manualSharedPaths.value_or(QStringList()).contains(vaultPath);
    }
    list.prepend(chosen);
}

} // namespace

QString Wizard::normalize(const QString &text)
{
    QString s = text.trimmed();
    if (s.size() > 1 && s.startsWith(u'\'') && s.endsWith(u'\''))
        s = s.mid(1, s.size() - 2);
    if (s.size() > 1 && s.startsWith(u'"') && s.endsWith(u'"'))
        s = s.mid(1, s.size() - 2);
    s.replace(QStringLiteral("\\ "), QStringLiteral(" "));
    if (s == u"~" || s.startsWith(QStringLiteral("~/")))
        s = platform::Paths::home() + s.mid(1);
    return s;
}

Result<Config> Wizard::run()
{
    return run(*ConsoleCalendar::open(), ConsoleIo::standard());
}

Result<Config> Wizard::run(WizardCalendars &calendars, const ConsoleIo &io)
{
    io.printLine(QStringLiteral("🧭 quorvel — "
                                "Ersteinrichtung\n─────────────────────────────\n"));

    io.printLine(QStringLiteral("Schritt 1/3 — Kalenderzugriff"));
    io.printLine(
        QStringLiteral("Mirvo sucht gleich deine Kalender im Kalenderordner (vdir), den khal liest und "
                       "vdirsyncer abgleicht."));
    if (const Done access = calendars.requestAccess(); !access.ok())
        return Failure { access.error() };
    io.printLine(QStringLiteral("✓ Kalenderzugriff erteilt.\n"));

    io.printLine(QStringLiteral("Schritt 2/3 — Markdown-Vault"));
    const Result<QString> asked = askVaultFolder(io);
    if (!asked.ok())
        return Failure { asked.error() };
    const QString &vaultPath = asked.value();
    if (QFileInfo::exists(QDir(vaultPath).filePath(QStringLiteral(".git"))))
        io.printLine(QStringLiteral("  ✓ Git-Repo erkannt — Auto-Commit ist aktiv.\n"));
    else
        io.printLine(QStringLiteral(
            "  ℹ️  Kein Git-Repo — Auto-Commit bleibt aus (später per `git init` aktivierbar).\n"));

    io.printLine(QStringLiteral("Schritt 3/3 — Zielkalender für Zeitblöcke (ein Kalender im vdir-Ordner)"));
    QList<WizardCalendars::Calendar> writable = calendars.writableCalendars();
    std::stable_sort(writable.begin(), writable.end(), [](const auto &a, const auto &b) {
        if (a.account != b.account)
            return a.account < b.account;
        return a.title < b.title;
    });
    if (writable.isEmpty()) {
        return Failure { QStringLiteral(
            "Keine beschreibbaren Kalender gefunden — hat vdirsyncer die Konten schon in den "
            "Kalenderordner geholt?") };
    }
    const Result<WizardCalendars::Calendar> picked = askCalendar(io, writable);
    if (!picked.ok())
        return Failure { picked.error() };
    const WizardCalendars::Calendar &chosen = picked.value();
    const qint64 minutes = askDuration(io);

    // The wizard also runs on a machine that was set up before (a vault on a drive that is not
    // mounted, "mirvo setup"): the access key, the other vaults of the list and every setting it
    // does not ask about stay. Read only now, so that a save made while the questions were open is kept too.
    // A file that does not decode starts empty; the save keeps that file aside first.
    Config config = Config::read().value_or(Config());
    config.vaultPath = vaultPath;
    makePrimary(config, vaultPath);
    config.targetCalendarName = chosen.title;
    config.targetCalendarID = chosen.identifier;
    config.defaultDurationMinutes = minutes;
    if (const Done saved = config.save(); !saved.ok())
        return Failure { saved.error() };

    io.printLine(QStringLiteral("\n✓ Einrichtung abgeschlossen — gespeichert in ") + Config::path()
        + QStringLiteral("\n  Vault:         ") + vaultPath + QStringLiteral("\n  Zielkalender:  ")
        + chosen.title + QStringLiteral(" (Konto: ") + chosen.account + QStringLiteral(")\n  Standarddauer: ")
        + QString::number(minutes) + QStringLiteral(" Min.\n"));
    return config;
}

} // namespace mirvo
