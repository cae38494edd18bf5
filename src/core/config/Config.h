#pragma once

#include "core/config/Result.h"
#include "core/config/VaultConfig.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirvo {

// The configuration file's content. Absent optional keys stay absent; each reader applies its own
// default. Keys the type does not know are dropped on the next save.
struct Config
{
    using StringMap = QMap<QString, QString>;

    QString vaultPath;
    std::optional<QList<VaultConfig>> vaults;
    std::optional<QString> sharedVaultPath;
    std::optional<QStringList> manualSharedPaths;
    QString targetCalendarName;
    std::optional<QString> targetCalendarID;
    qint64 defaultDurationMinutes = 60;
    std::optional<QStringList> visibleCalendarIDs;
    std::optional<QString> taskFolder;
    std::optional<QString> taskCapture;
    std::optional<QString> dailyNotesFolder;
    std::optional<QString> taskNotesFolder;
    std::optional<bool> deleteEventOnTaskDone;
    std::optional<bool> deleteEventOnTaskCancelled;
    std::optional<StringMap> itemIcons;
    std::optional<StringMap> itemColors;
    std::optional<bool> liveRender;
    std::optional<QString> unsplashAccessKey;
    std::optional<bool> graphEnabled;
    std::optional<bool> gitAutoCommit;
    std::optional<QString> updateChannel;
    std::optional<QString> updateFeed;
    std::optional<StringMap> laneNames;
    std::optional<StringMap> laneColors;
    std::optional<bool> laneFilled;
    std::optional<qint64> editorMaxWidth;
    std::optional<QString> blockColorOwn;
    std::optional<QString> blockColorNote;
    std::optional<QString> blockColorOther;
    std::optional<bool> useCalendarColors;
    std::optional<qint64> blockAlarmMinutes;
    std::optional<bool> autoBlockTasks;
    std::optional<QString> transcriptionLanguage;
    std::optional<QString> transcriptionModel;
    std::optional<bool> transcriptionKeepAudio;
    std::optional<bool> recordSystemAudio;
    std::optional<QString> recordInputDevice;
    std::optional<QString> mediaPlayerBundleID;
    std::optional<QString> transcriptionPrompt;
    std::optional<QString> localModelFile;
    std::optional<bool> localModelEnabled;
    std::optional<bool> diarizationEnabled;
    std::optional<bool> developerMenu;
    std::optional<bool> mcpTaskCreate;

    bool operator==(const Config &) const = default;

    // How long a block lasts that has no end of its own. Zero or less would end a block where it
    // starts and write a line "09:00-09:00", which reads as a whole day: an hour then.
    qint64 blockDurationMinutes() const { return defaultDurationMinutes > 0 ? defaultDurationMinutes : 60; }

    // $MIRVO_CONFIG_DIR/config.json when that is set and not empty, else ~/.config/mirvo/config.json.
    static QString path();

    // The file decoded, when it is readable and vaultPath names an existing folder. A decodable file
    // with a bad vaultPath prints a warning to standard output.
    static std::optional<Config> load();
    // The file decoded as it stands, without testing vaultPath and without a word.
    static std::optional<Config> read();

    // Writes the file atomically, readable by the user only. A file that exists but does not decode
    // is first kept beside it as "config.json.unreadable". Fails with the reason.
    Done save() const;

    // The configured vaults, or one or two derived from vaultPath and sharedVaultPath.
    QList<VaultConfig> resolvedVaults() const;

    // Copies an earlier installation's configuration file and user defaults once; never fails.
    static void migrateLegacy();

    // The JSON form: pretty-printed, keys sorted, absent keys left out.
    QByteArray encode() const;
    // No value when a required key is missing or a value has the wrong type; the reason goes to
    // *error when given.
    static std::optional<Config> decode(const QByteArray &json, QString *error = nullptr);
};

} // namespace mirvo
