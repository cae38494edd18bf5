#pragma once

#include "core/config/VaultConfig.h"
#include "platform/calendarstore/CalendarInfo.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace mirvo {

struct Config;

// The settings window's editable copy of the configuration: loaded when the window opens, edited
// by its panes, written back only by Save. A key that would hold its default is left out of the
// file; the few that are written anyway say so below.
struct SettingsWorkingCopy
{
    // Calendar. The three colours are six hex digits; a stored text that is no colour loads as the
    // brand colour of its kind.
    QSet<QString> visibleIDs; // empty: every calendar is shown
    QString targetID; // the resolved target calendar when the window opened; "" without one
    qint64 duration = 60; // always written
    bool deleteOnDone = false;
    bool deleteOnCancelled = false;
    bool autoBlock = true;
    qint64 blockAlarm = 5;
    bool useCalendarColors = false;
    QString colorOwn = QStringLiteral("FF5C57");
    QString colorNote = QStringLiteral("34BFA3");
    QString colorOther = QStringLiteral("667085");

    // Notes.
    QString taskFolder; // written as typed
    QString dailyFolder = QStringLiteral("Tagesnotizen"); // trimmed; the default is written too
    QString taskNotesFolder = QStringLiteral("Aufgaben");
    qint64 editorMaxWidth = 800;
    bool captureToInbox = false;

    // Storage: the vaults in their order, the first is the primary one.
    QList<VaultConfig> vaultList;

    // Lab.
    QString unsplashKey;
    bool graphOn = false;
    bool devMenuOn = false;
    bool mcpTaskCreateOn = false;
    bool gitOn = false;

    // About.
    bool betaChannel = false;

    // Recording, transcription and the language model.
    QString trLanguage = QStringLiteral("de");
    QString trModel;
    bool trKeepAudio = true;
    bool trSystemAudio = true;
    QString trInputDevice;
    QString trPlayer;
    QString trPrompt;
    bool lmEnabled = false;
    QString lmModel;
    bool trDiarize = true;

    bool operator==(const SettingsWorkingCopy &) const = default;

    // The copy of a configuration; the target calendar is the one the state resolved from it.
    static SettingsWorkingCopy load(
        const Config &config, const std::optional<QString> &targetCalendarIdentifier = std::nullopt);
    // The configuration with this copy's fields written into it; everything else stays. The target
    // calendar is taken only when it is among the writable calendars (which also gives its title);
    // otherwise the stored target stays. An empty vault list keeps the stored vaults.
    Config applied(const Config &config, const QList<platform::CalendarInfo> &writableCalendars = {}) const;
    // What keeps the copy from being saved: a folder that would lead out of the vault, named with
    // its value; none when every folder stays inside.
    std::optional<QString> folderOutsideVault() const;
};

} // namespace mirvo
