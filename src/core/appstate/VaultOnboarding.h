#pragma once

#include <QDateTime>
#include <QString>

namespace mirvo {

class AppState;

// How a new user gets a vault: a folder of their own adopted as one, or a small example vault
// written into the documents folder. Outcomes are reported in the status line.
class VaultOnboarding
{
public:
    explicit VaultOnboarding(AppState &state);

    // Makes the folder a vault, names the daily-note and task-note folders the first time and
    // adds the sample templates. Anything but an existing folder only says so.
    void adoptVaultFolder(const QString &path);
    // Writes the default names of the two note folders when neither is configured yet.
    void adoptFolderNames();
    // Writes a new example vault (never reusing an earlier one), adopts it and opens its welcome
    // note.
    void createExampleVault(const QDateTime &now = QDateTime::currentDateTime());

    // The first of "Mirvo Example", "Mirvo Example 2", … in the folder at whose path nothing exists.
    static QString exampleRoot(const QString &documents);
    // The example's timed task runs from the full hour after the next hour, for an hour.
    struct ExampleTimes
    {
        QString today, start, end;
    };
    static ExampleTimes exampleTimes(const QDateTime &now);
    static QString welcomeNote(const ExampleTimes &times, const QString &dailyNotesFolder);
    static QString projectNote(const QString &today);

private:
    AppState &m_state;
};

} // namespace mirvo
