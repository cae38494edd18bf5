/*
 * Translates between the stored configuration, where a missing key means a default, and plain
 * fields that always hold a value. load fills in the defaults and applied takes most of them out
 * again, so the two must agree on each default, and on the initial values in the header. applied
 * starts from the configuration it is given and returns a new one; it writes no file and does not
 * test the folders. folderOutsideVault makes that test and has to be asked before the result is
 * saved.
 */
#include "core/config/SettingsWorkingCopy.h"

#include "core/config/Config.h"
#include "core/config/ConfiguredFolder.h"
#include "core/i18n/Localization.h"
#include "core/text/HexRgb.h"

namespace mirvo {
namespace {

// Used by load to fill a missing colour and by applied to leave it out again; the header's initial
// values repeat them.
const QString kOwn = QStringLiteral("FF5C57");
const QString kNote = QStringLiteral("34BFA3");
const QString kOther = QStringLiteral("667085");

// Absent when empty.
std::optional<QString> unlessEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Switches that are on unless the file says false: on is written as an absent key.
std::optional<bool> falseOnly(bool on)
{
    return on ? std::nullopt : std::optional<bool>(false);
}

// Switches that are off unless the file says true: off is written as an absent key.
std::optional<bool> trueOnly(bool on)
{
    return on ? std::optional<bool>(true) : std::nullopt;
}

// Blanks and tabs only, not line breaks.
QString trimBlanks(const QString &text)
{
    // Text of blanks alone ends with both indexes equal and gives an empty string; "  a " gives
    // from 2, to 3 and so "a".
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t'))
        --to;
    return text.mid(from, to - from);
}

QString colorOr(const std::optional<QString> &stored, const QString &brand)
{
    // A missing colour and one that does not parse both become the brand colour, which applied
    // leaves out, so an unreadable text disappears from the configuration with the next save.
    return stored ? HexRgb::parse(*stored).value_or(brand) : brand;
}

// A colour equal to its kind's default, in any letter case, or no colour at all is not written.
std::optional<QString> colorUnlessDefault(const QString &color, const QString &brand)
{
    const std::optional<QString> hex = HexRgb::parse(color);
    if (!hex || hex->compare(brand, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return hex;
}

QString lastComponent(const QString &path)
{
    // Trailing slashes go first, since the part after the last one would be empty: "/data/Notes/"
    // gives "Notes". "/" alone still gives an empty string, which applied replaces with "Vault".
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    return trimmed.section(u'/', -1);
}

} // namespace

SettingsWorkingCopy SettingsWorkingCopy::load(
    const Config &config, const std::optional<QString> &targetCalendarIdentifier)
{
    SettingsWorkingCopy copy;
    if (config.visibleCalendarIDs) {
        for (const QString &id : *config.visibleCalendarIDs)
            copy.visibleIDs.insert(id);
    }
    // Without a resolved target this is empty, and applied then leaves the stored target
    // untouched.
    copy.targetID = targetCalendarIdentifier.value_or(QString());
    copy.duration = config.defaultDurationMinutes;
    copy.deleteOnDone = config.deleteEventOnTaskDone.value_or(false);
    copy.deleteOnCancelled = config.deleteEventOnTaskCancelled.value_or(false);
    // The fallback must match the helper applied uses for the key: on is written as an absent key
    // here, so a fallback of false would turn a saved "on" into "off".
    copy.autoBlock = config.autoBlockTasks.value_or(true);
    copy.blockAlarm = config.blockAlarmMinutes.value_or(5);
    copy.useCalendarColors = config.useCalendarColors.value_or(false);
    copy.colorOwn = colorOr(config.blockColorOwn, kOwn);
    copy.colorNote = colorOr(config.blockColorNote, kNote);
    copy.colorOther = colorOr(config.blockColorOther, kOther);

    // A folder of the file that would lead out of the vault is read as the default, as everywhere.
    const auto inside = [](const std::optional<QString> &value, const QString &fallback) {
        // An empty text that is present stays inside and is kept as it is; the fallback serves
        // only a missing or refused value.
        return value && ConfiguredFolder::staysInside(*value) ? *value : fallback;
    };
    copy.taskFolder = inside(config.taskFolder, QString());
    copy.dailyFolder = inside(config.dailyNotesFolder, ConfiguredFolder::dailyNotesDefault());
    copy.taskNotesFolder = inside(config.taskNotesFolder, ConfiguredFolder::taskNotesDefault());
    copy.editorMaxWidth = config.editorMaxWidth.value_or(800);
    copy.captureToInbox = config.taskCapture == QStringLiteral("inbox");

    // The list is filled even when the file has only the older path keys, so the next save writes
    // it out as explicit vaults.
    copy.vaultList = config.resolvedVaults();

    copy.unsplashKey = config.unsplashAccessKey.value_or(QString());
    copy.graphOn = config.graphEnabled.value_or(false);
    copy.devMenuOn = config.developerMenu.value_or(false);
    copy.mcpTaskCreateOn = config.mcpTaskCreate.value_or(false);
    copy.gitOn = config.gitAutoCommit.value_or(false);

    // Any other stored channel loads as off, and applied then removes the key.
    copy.betaChannel = config.updateChannel == QStringLiteral("beta");

    copy.trLanguage = config.transcriptionLanguage.value_or(QStringLiteral("de"));
    copy.trModel = config.transcriptionModel.value_or(QString());
    copy.trKeepAudio = config.transcriptionKeepAudio.value_or(true);
    copy.trSystemAudio = config.recordSystemAudio.value_or(true);
    copy.trInputDevice = config.recordInputDevice.value_or(QString());
    copy.trPlayer = config.mediaPlayerBundleID.value_or(QString());
    copy.trPrompt = config.transcriptionPrompt.value_or(QString());
    copy.lmEnabled = config.localModelEnabled.value_or(false);
    copy.lmModel = config.localModelFile.value_or(QString());
    copy.trDiarize = config.diarizationEnabled.value_or(true);
    return copy;
}

Config SettingsWorkingCopy::applied(
    const Config &config, const QList<platform::CalendarInfo> &writableCalendars) const
{
    // Starting from the full configuration carries over the keys this copy has no field for, such
    // as the lane names and colours.
    Config out = config;

    if (visibleIDs.isEmpty()) {
        out.visibleCalendarIDs.reset();
    } else {
        QStringList ids(visibleIDs.begin(), visibleIDs.end());
        ids.sort(); // a steady file, though the order means nothing
        out.visibleCalendarIDs = ids;
    }
    out.defaultDurationMinutes = duration;
    out.deleteEventOnTaskDone = trueOnly(deleteOnDone);
    out.deleteEventOnTaskCancelled = trueOnly(deleteOnCancelled);
    out.autoBlockTasks = falseOnly(autoBlock);
    // Only 5 is left out; 0 is written as 0 and loads as 0 again.
    out.blockAlarmMinutes = blockAlarm == 5 ? std::nullopt : std::optional<qint64>(blockAlarm);
    out.useCalendarColors = trueOnly(useCalendarColors);
    out.blockColorOwn = colorUnlessDefault(colorOwn, kOwn);
    out.blockColorNote = colorUnlessDefault(colorNote, kNote);
    out.blockColorOther = colorUnlessDefault(colorOther, kOther);
    // The target only when it is still a writable calendar; its title may have changed meanwhile.
    if (!targetID.isEmpty()) {
        for (const platform::CalendarInfo &calendar : writableCalendars) {
            if (calendar.identifier == targetID) {
                // Identifier and title are replaced together, so they always describe the same
                // calendar. When no calendar matches, both stored values stay.
                out.targetCalendarID = calendar.identifier;
                out.targetCalendarName = calendar.title;
                break;
            }
        }
    }

    out.taskFolder = unlessEmpty(taskFolder);
    out.dailyNotesFolder = unlessEmpty(trimBlanks(dailyFolder));
    const QString taskNotes = trimBlanks(taskNotesFolder);
    // Compared after trimming, so " Aufgaben " is left out too, as is an empty text. The literal
    // must equal ConfiguredFolder::taskNotesDefault(), or leaving the key out would change the
    // folder.
    out.taskNotesFolder = taskNotes == QStringLiteral("Aufgaben") ? std::nullopt : unlessEmpty(taskNotes);
    out.editorMaxWidth = editorMaxWidth == 800 ? std::nullopt : std::optional<qint64>(editorMaxWidth);
    out.taskCapture = captureToInbox ? std::optional<QString>(QStringLiteral("inbox")) : std::nullopt;

    QList<VaultConfig> vaults;
    for (const VaultConfig &entry : vaultList) {
        // Trimmed before expanding, because expandTilde only recognises a "~" at the very start.
        // Entries without a path are dropped.
        const QString path = expandTilde(trimBlanks(entry.path));
        if (path.isEmpty())
            continue;
        // Copying the entry keeps its other fields; only path and name are rewritten. With a blank
        // name, "~/Notes/" is named "Notes".
        VaultConfig kept = entry;
        kept.path = path;
        kept.name = trimBlanks(entry.name);
        if (kept.name.isEmpty())
            kept.name = lastComponent(path);
        if (kept.name.isEmpty())
            kept.name = QStringLiteral("Vault");
        vaults.append(kept);
    }
    // Once the list is written, vaultPath follows its first entry and the older shared keys go, so
    // they cannot contradict it. If every entry was dropped, all four keys stay as stored.
    if (!vaults.isEmpty()) {
        out.vaults = vaults;
        out.vaultPath = vaults.first().path;
        out.sharedVaultPath.reset();
        out.manualSharedPaths.reset();
    }

    out.unsplashAccessKey = unlessEmpty(unsplashKey.trimmed());
    out.graphEnabled = trueOnly(graphOn);
    out.developerMenu = trueOnly(devMenuOn);
    out.mcpTaskCreate = trueOnly(mcpTaskCreateOn);
    out.gitAutoCommit = trueOnly(gitOn);

    out.updateChannel = betaChannel ? std::optional<QString>(QStringLiteral("beta")) : std::nullopt;

    out.transcriptionLanguage
        = trLanguage == QStringLiteral("de") ? std::nullopt : std::optional<QString>(trLanguage);
    out.transcriptionModel = unlessEmpty(trModel);
    out.transcriptionKeepAudio = falseOnly(trKeepAudio);
    out.recordSystemAudio = falseOnly(trSystemAudio);
    out.recordInputDevice = unlessEmpty(trInputDevice);
    out.mediaPlayerBundleID = unlessEmpty(trPlayer);
    // Removes whitespace at both ends, line breaks included; those inside the prompt stay.
    out.transcriptionPrompt = unlessEmpty(trPrompt.trimmed());
    out.localModelEnabled = trueOnly(lmEnabled);
    out.localModelFile = unlessEmpty(lmModel);
    out.diarizationEnabled = falseOnly(trDiarize);
    return out;
}

std::optional<QString> SettingsWorkingCopy::folderOutsideVault() const
{
    // Trimmed just as applied trims them, so the text tested is the text written: " ../x" would
    // pass untrimmed, as a folder named " ..". The inbox folder is written untrimmed and is tested
    // that way.
    const std::pair<QString, QString> folders[] = {
        { L("Daily notes"), trimBlanks(dailyFolder) },
        { L("Task notes"), trimBlanks(taskNotesFolder) },
        { L("Inbox folder"), taskFolder },
    };
    for (const auto &[what, value] : folders) {
        // The first offending folder ends the search, so one message is given at a time.
        if (!ConfiguredFolder::staysInside(value))
            return L("%1$@: “%2$@” lies outside the vault. Choose a folder inside the vault.", what, value);
    }
    return std::nullopt;
}

} // namespace mirvo
