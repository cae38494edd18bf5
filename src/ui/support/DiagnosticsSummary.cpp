/*
 * Builds the plain-text overview as a list of lines that is joined at the end.
 * diagnosticsSummary() writes the heading and the lab switches itself and hands the same list to
 * calendarLines(), vaultLines() and helperAndModelLines(), which append their sections in turn, so
 * the order of the calls is the order of the text. The figures are read from the ports and the
 * disk during the call, and nothing is kept between calls. Account and calendar names leave here
 * as they are, so the text still has to go through Diagnostics::clean().
 */
#include "ui/support/DiagnosticsSummary.h"

#include "core/appstate/ConfigPort.h"
#include "core/appstate/FrontmatterEdits.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/TaskModel.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/calendar/CalendarService.h"
#include "core/i18n/Counted.h"
#include "platform/paths/Paths.h"
#include "recording/models/ModelsFolder.h"
#include "ui/support/Diagnostics.h"
#include "ui/support/DiagnosticsPorts.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#ifndef MIRVO_VERSION
// Used when the build defines no version. A definition has to be a string literal, since it is
// passed to QStringLiteral below.
#define MIRVO_VERSION "?"
#endif

namespace mirvo {

namespace {

constexpr double kReachTimeoutSeconds = 2.0;

QString bytes(qint64 count)
{
    return QLocale::c().formattedDataSize(count, 1, QLocale::DataSizeSIFormat);
}

// A switch without a value reads "false", the same as one that is turned off.
QString flag(const std::optional<bool> &value)
{
    return value.value_or(false) ? QStringLiteral("true") : QStringLiteral("false");
}

// A plain prefix would count the notes of "/notes2" under the vault "/notes".
bool isBelow(const QString &path, const QString &root)
{
    // With the root "/notes", "/notes/a.md" has a slash at index 6 and counts, "/notes2/a.md" has
    // a "2" there and does not. The size is compared first because at() must not be asked for an
    // index past the end. A root that ends in a slash itself, such as "/", needs no further one.
    return path.startsWith(root)
        && (path.size() == root.size() || path.at(root.size()) == u'/' || root.endsWith(u'/'));
}

void calendarLines(const DiagnosticsPorts &ports, QStringList &out)
{
    const Config &config = ports.config.config();
    out << QStringLiteral("Access: ")
            + (ports.config.hasCalendarAccess() ? QStringLiteral("granted") : QStringLiteral("not granted"));
    out << QStringLiteral("Target calendar: ") + config.targetCalendarName + QStringLiteral(" (")
            + config.targetCalendarID.value_or(QStringLiteral("no ID")) + u')';
    // Without a calendar service the section ends after the target line.
    CalendarService *service = ports.config.calendarService();
    if (!service)
        return;
    // An account is a folder of the calendar store; every account is of the one kind "vdir".
    QStringList accounts;
    // QHash has no dependable order, so the list of accounts keeps the order in which they first
    // appear and the hash only groups their calendars.
    QHash<QString, QList<platform::CalendarInfo>> byAccount;
    for (const platform::CalendarInfo &calendar : service->store().calendars()) {
        // This has to be asked before the operator[] below, which creates the entry.
        if (!byAccount.contains(calendar.accountTitle))
            accounts << calendar.accountTitle;
        byAccount[calendar.accountTitle].append(calendar);
    }
    for (const QString &account : accounts) {
        const auto &calendars = byAccount.value(account);
        const auto writable = std::count_if(
            calendars.cbegin(), calendars.cend(), [](const platform::CalendarInfo &c) { return c.writable; });
        out << QStringLiteral("- Account \"%1\" type vdir: ").arg(account)
                + countedAsWritten(calendars.size(), "%lld calendar", "%lld calendars")
                + QStringLiteral(", %1 writable").arg(writable);
        for (const platform::CalendarInfo &calendar : calendars) {
            // The target is matched by identifier, not by name: two calendars may share a title,
            // and without a configured ID none is marked.
            const bool target = config.targetCalendarID && calendar.identifier == *config.targetCalendarID;
            out << QStringLiteral("    · ") + calendar.title + QStringLiteral(" [")
                    + (calendar.writable ? QStringLiteral("rw") : QStringLiteral("ro")) + QStringLiteral("] ")
                    + (target ? QStringLiteral("← target") : QString());
        }
    }
}

void vaultLines(const DiagnosticsPorts &ports, const QString &home, QStringList &out)
{
    const QList<NoteMeta> &notes = ports.index.allNotes();
    const auto &tasks = ports.tasks.all();
    for (const VaultRuntime &runtime : ports.vaults.list()) {
        const QString root = runtime.vault.root();
        // Asked before the folder is listed, so that a vault that does not answer costs the
        // timeout and is not read at all. Its file count and size then stay 0, while the index
        // counts below still appear.
        const bool reachable = Vault::isReachableDirectory(root, kReachTimeoutSeconds);
        qint64 files = 0;
        qint64 size = 0;
        if (reachable) {
            if (const auto listed = Vault::files(root, { QStringLiteral("md") })) {
                for (const Vault::ListedFile &file : *listed) {
                    ++files;
                    const QFileInfo info(file.path);
                    // Each listed file counts, but only one that is still a regular file, or a
                    // link to one, adds to the size; a file deleted since the listing adds
                    // nothing.
                    if (info.isFile())
                        size += info.size();
                }
            }
        }
        // Notes and tasks are matched by path, so those of a vault inside another vault count for
        // both.
        const auto noteCount = std::count_if(
            notes.cbegin(), notes.cend(), [&](const NoteMeta &note) { return isBelow(note.url, root); });
        qsizetype taskCount = 0;
        for (qsizetype i = 0; i < tasks.size(); ++i)
            if (isBelow(tasks.at(i).file, root))
                ++taskCount;
        // The three values go into a single arg() call, which replaces them in one pass: a "%2" in
        // a vault's name stays as it is.
        out << QStringLiteral("- %1: %2 · %3 · ")
                    .arg(runtime.name, Diagnostics::shortenHome(root, home),
                        reachable ? QStringLiteral("reachable") : QStringLiteral("NOT reachable"))
                + countedAsWritten(files, "%lld Markdown file", "%lld Markdown files") + QStringLiteral(", ")
                + bytes(size) + QStringLiteral(" · in index ")
                + countedAsWritten(noteCount, "%lld note", "%lld notes") + QStringLiteral(", ")
                + countedAsWritten(taskCount, "%lld task", "%lld tasks");
    }
}

void helperAndModelLines(const QString &home, QStringList &out)
{
    // Helpers are looked up beside the program (<prefix>/libexec/mirvo), then on PATH: the line
    // says which one was found.
    for (const char *name : { "whisper-cli", "llama-server", "sherpa-onnx-offline-speaker-diarization" }) {
        const QString found = platform::Paths::findHelper(QString::fromLatin1(name));
        out << QStringLiteral("- ") + QString::fromLatin1(name) + QStringLiteral(": ")
                + (found.isEmpty()
                        ? QStringLiteral("MISSING")
                        : QStringLiteral("present (") + Diagnostics::shortenHome(found, home) + u')');
    }
    const QString models = ModelsFolder::whisperModelsDirectory();
    // Hidden and special entries are listed too, so that leftovers in the folder show up. A folder
    // that does not exist gives an empty list and reads "none".
    const QFileInfoList entries = QDir(models).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    out << QStringLiteral("Models in ") + Diagnostics::shortenHome(models, home) + QStringLiteral(": ")
            + (entries.isEmpty() ? QStringLiteral("none") : QString());
    // A model that is a folder is listed with the size 0; its contents are not added up.
    for (const QFileInfo &entry : entries)
        out << QStringLiteral("- ") + entry.fileName() + QStringLiteral(" (")
                + bytes(entry.isFile() ? entry.size() : 0) + u')';
}

} // namespace

QString DiagnosticsSummary::diagnosticsSummary(const DiagnosticsPorts &ports)
{
    const QString home = platform::Paths::home();
    const Config &config = ports.config.config();
    QStringList out;
    // qVersion() is the Qt library the program runs with, which can differ from the one it was
    // built against. The + binds tighter than the <<, so each << adds exactly one line.
    out << QStringLiteral("Mirvo ") + QStringLiteral(MIRVO_VERSION) + QStringLiteral(" (Qt ")
            + QString::fromLatin1(qVersion()) + QStringLiteral(") · ") + Diagnostics::machine();
    out << QStringLiteral("Date: ") + CalendarService::displayDateTime(QDateTime::currentDateTime())
            + QStringLiteral(" · Language: ") + QLocale().name();
    out << QStringLiteral("Configuration: ") + Diagnostics::shortenHome(Config::path(), home);

    out << QString() << QStringLiteral("## Calendar");
    calendarLines(ports, out);

    out << QString() << QStringLiteral("## Vaults");
    vaultLines(ports, home, out);

    out << QString() << QStringLiteral("## Helpers and models");
    helperAndModelLines(home, out);

    out << QString() << QStringLiteral("## Lab");
    // Only whether a key exists is kept; the key itself must not enter the text.
    const bool unsplashKey = ports.frontmatter.unsplashAccessKey().has_value();
    out << QStringLiteral("Graph: ") + flag(config.graphEnabled) + QStringLiteral(" · Git auto-commit: ")
            + flag(config.gitAutoCommit) + QStringLiteral(" · Language model: ")
            + flag(config.localModelEnabled) + QStringLiteral(" · Unsplash key: ")
            + (unsplashKey ? QStringLiteral("yes") : QStringLiteral("no"))
            + QStringLiteral(" · Update channel: ") + config.updateChannel.value_or(QStringLiteral("stable"));
    return out.join(u'\n') + u'\n';
}

} // namespace mirvo
