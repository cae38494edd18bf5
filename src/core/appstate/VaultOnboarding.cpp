/*
 * Sets up a vault either from an existing folder or from a freshly written example, then reports
 * through the status line. Both ways list the vault first, settle the note folder names next and
 * create the sample templates after that. The example is written to disk completely before it is
 * listed, so a failed write leaves the configuration untouched. Names, times and note texts come
 * from static helpers that depend only on their arguments and, for the free folder name, on the
 * disk.
 */
#include "core/appstate/VaultOnboarding.h"

#include "core/appstate/AppState.h"
#include "core/appstate/ArchiveTrash.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskCapture.h"
#include "core/appstate/VaultList.h"
#include "core/calendar/CalendarService.h"
#include "core/config/Config.h"
#include "core/config/ConfiguredFolder.h"
#include "core/i18n/Localization.h"
#include "platform/io/AtomicWrite.h"
#include "platform/paths/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <filesystem>

namespace mirvo {

namespace {

// The example's notes are English in every interface language.
const char *const kWelcome
    = "# Welcome to Mirvo\n"
      "\n"
      "Your notes are plain Markdown files in this folder. Mirvo is only an editor — open the "
      "folder in Obsidian or any other app any time.\n"
      "\n"
      "## Tasks live in the text\n"
      "\n"
      "A line that starts with `- [ ]` is a task. Add a date with `>%1`, a time with `%2-%3`, "
      "a priority with `!high`. Anything with a date **and** a time becomes an event in your "
      "calendar as soon as you save.\n"
      "\n"
      "- [ ] Look at the example project >%1\n"
      "- [ ] Have a coffee and read this note >%1 %2-%3\n"
      "\n"
      "## What else is here\n"
      "\n"
      "- **Projects/** — an example note with two more tasks\n"
      "- **%4/** — one note per day, created by the plus button\n"
      "- **Templates/** — used for meeting notes and task notes\n"
      "\n"
      "Delete this folder whenever you like, then point Mirvo at your own.";

// The placeholder takes the date from projectNote(), which createExampleVault() gives the same day
// as the welcome note.
const char *const kProject
    = "# Website relaunch\n"
      "\n"
      "An example: a project note holds its tasks, the overview collects them.\n"
      "\n"
      "## Tasks\n"
      "- [/] Draft the new start page >%1 !high\n"
      "- [ ] Ask the agency for a quote\n"
      "- [x] Collect the old texts\n"
      "\n"
      "## Notes\n"
      "\n"
      "The checkbox character carries the state: `[ ]` open, `[/]` in progress, `[>]` waiting, "
      "`[x]` done, `[-]` cancelled. Drag a card in the Kanban board and the character in the "
      "file changes with it.";

// The system's own words when the folder cannot be made.
std::optional<QString> makeFolder(const QString &path)
{
    std::error_code error;
    // Creates missing parents as well, and an existing folder is no error. The error_code overload
    // reports failure as a value, which the callers pass on as text.
    std::filesystem::create_directories(QFile::encodeName(path).toStdString(), error);
    if (!error)
        return std::nullopt;
    return QString::fromLocal8Bit(error.message());
}

} // namespace

VaultOnboarding::VaultOnboarding(AppState &state)
    : m_state(state)
{ }

void VaultOnboarding::adoptVaultFolder(const QString &path)
{
    const QFileInfo folder(path);
    if (!folder.exists() || !folder.isDir()) {
        m_state.status().setText(L("That is not a folder."));
        return;
    }
    m_state.vaultList().addVault(path);
    adoptFolderNames();
    m_state.archive().createSampleTemplates();
    m_state.status().setText(L("Vault: %@", folder.fileName()));
}

void VaultOnboarding::adoptFolderNames()
{
    Config config = m_state.config();
    // One configured name is enough to leave both alone, so a partly chosen setup is never filled
    // in.
    if (config.dailyNotesFolder || config.taskNotesFolder)
        return;
    // The translated text itself is stored, so a later change of interface language does not
    // rename the folders.
    config.dailyNotesFolder = L("Daily Notes");
    config.taskNotesFolder = L("Tasks");
    m_state.setConfig(config);
    // The names stay in the running program; a failed save lets the next successful one write them.
    (void)config.save();
}

QString VaultOnboarding::exampleRoot(const QString &documents)
{
    const QString base = QDir(documents).filePath(QStringLiteral("Mirvo Example"));
    QString candidate = base;
    // exists() follows links and is false for a dangling one, hence the separate link test. With
    // the base name and "Mirvo Example 2" taken, the result ends in 3.
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = base + u' ' + QString::number(n);
    return candidate;
}

VaultOnboarding::ExampleTimes VaultOnboarding::exampleTimes(const QDateTime &now)
{
    // An hour from now, on the full hour: that hour itself while its first minute lasts (the
    // seconds do not count), else the next one.
    const QDateTime later = now.addSecs(3600);
    // At 14:20 later is 15:20, cut to 15:00 and moved on to 16:00, so the task runs until 17:00.
    // At 14:00:40 the minute is 0 and 15:00 stays. Adding seconds instead of raising the hour
    // number lets 23:00 roll over to midnight, where hour 24 would be an invalid time.
    QDateTime start(later.date(), QTime(later.time().hour(), 0), later.timeZone());
    if (later.time().minute() != 0)
        start = start.addSecs(3600);
    const QDateTime end = start.addSecs(3600);
    return { CalendarService::formatDate(now.date()), CalendarService::formatTime(start),
        CalendarService::formatTime(end) };
}

QString VaultOnboarding::welcomeNote(const ExampleTimes &times, const QString &dailyNotesFolder)
{
    // All four values go in with a single call, which replaces the markers in one pass. Chained
    // calls would also replace a marker such as %1 occurring inside the folder name.
    return QString::fromUtf8(kWelcome).arg(times.today, times.start, times.end, dailyNotesFolder);
}

QString VaultOnboarding::projectNote(const QString &today)
{
    return QString::fromUtf8(kProject).arg(today);
}

void VaultOnboarding::createExampleVault(const QDateTime &now)
{
    const QString root = exampleRoot(platform::Paths::documentsDir());
    const ExampleTimes times = exampleTimes(now);
    const QString welcome = QDir(root).filePath(QStringLiteral("Welcome to Mirvo.md"));
    const std::optional<QString> configured = m_state.config().dailyNotesFolder;
    // A configured folder that does not stay inside the vault is passed over for the default. When
    // neither folder name is configured, adoptFolderNames() stores this same default further down,
    // so the welcome note names the folder that is then in use.
    const QString folder
        = configured && ConfiguredFolder::staysInside(*configured) ? *configured : L("Daily Notes");
    // Each step runs only while no error is set, so the message carries the first failure. Folders
    // come before the files that go into them.
    std::optional<QString> error = makeFolder(root);
    if (!error)
        error = makeFolder(QDir(root).filePath(QStringLiteral("Projects")));
    if (!error)
        error = platform::AtomicWrite::write(welcome, welcomeNote(times, folder).toUtf8());
    if (!error) {
        error = platform::AtomicWrite::write(
            QDir(root).filePath(QStringLiteral("Projects/Website relaunch.md")),
            projectNote(times.today).toUtf8());
    }
    if (error) {
        m_state.status().setText(L("Example vault could not be created: %@", *error));
        return;
    }
    m_state.vaultList().addVault(root);
    adoptFolderNames();
    m_state.archive().createSampleTemplates();
    // Comes after the vault is listed and the folder names are settled. It uses the date of the
    // same now as the notes, so all of them agree even when midnight passes meanwhile.
    m_state.capture().ensureDailyNote(now.date());
    m_state.status().setText(L("Example vault created: %@", QFileInfo(root).fileName()));
    m_state.note().open(welcome);
}

} // namespace mirvo
