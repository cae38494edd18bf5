/*
 * Turns the settings into JSON text and back and keeps them in config.json in the configuration
 * folder. forEachField is the one list of keys: decode() and encode() both walk it, and the type
 * of each field picks the matching decodeValue or encodeValue. Reading goes from read() to
 * decode(), and load() also demands that the vault folder exists; writing goes from save() through
 * encode() to an atomic write. One wrong value makes the whole decode fail, and save() moves such
 * a file aside first. migrateLegacy() takes over the settings of an earlier installation.
 */
#include "core/config/Config.h"

#include "core/i18n/Localization.h"
#include "platform/io/AtomicWrite.h"
#include "platform/paths/Paths.h"
#include "platform/settings/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <limits>

namespace mirvo {

using nlohmann::json;

namespace {

// Every key of the file with its field, in declaration order. One list serves reading and writing.
template<typename C, typename F> void forEachField(C &c, F &&f)
{
    // C is deduced as Config or const Config, so decode() gets fields it can fill and encode()
    // gets the same fields read-only. A field left out of this list is neither loaded nor saved.
    f("vaultPath", c.vaultPath);
    f("vaults", c.vaults);
    f("sharedVaultPath", c.sharedVaultPath);
    f("manualSharedPaths", c.manualSharedPaths);
    f("targetCalendarName", c.targetCalendarName);
    f("targetCalendarID", c.targetCalendarID);
    f("defaultDurationMinutes", c.defaultDurationMinutes);
    f("visibleCalendarIDs", c.visibleCalendarIDs);
    f("taskFolder", c.taskFolder);
    f("taskCapture", c.taskCapture);
    f("dailyNotesFolder", c.dailyNotesFolder);
    f("taskNotesFolder", c.taskNotesFolder);
    f("deleteEventOnTaskDone", c.deleteEventOnTaskDone);
    f("deleteEventOnTaskCancelled", c.deleteEventOnTaskCancelled);
    f("itemIcons", c.itemIcons);
    f("itemColors", c.itemColors);
    f("liveRender", c.liveRender);
    f("unsplashAccessKey", c.unsplashAccessKey);
    f("graphEnabled", c.graphEnabled);
    f("gitAutoCommit", c.gitAutoCommit);
    f("updateChannel", c.updateChannel);
    f("updateFeed", c.updateFeed);
    f("laneNames", c.laneNames);
    f("laneColors", c.laneColors);
    f("laneFilled", c.laneFilled);
    f("editorMaxWidth", c.editorMaxWidth);
    f("blockColorOwn", c.blockColorOwn);
    f("blockColorNote", c.blockColorNote);
    f("blockColorOther", c.blockColorOther);
    f("useCalendarColors", c.useCalendarColors);
    f("blockAlarmMinutes", c.blockAlarmMinutes);
    f("autoBlockTasks", c.autoBlockTasks);
    f("transcriptionLanguage", c.transcriptionLanguage);
    f("transcriptionModel", c.transcriptionModel);
    f("transcriptionKeepAudio", c.transcriptionKeepAudio);
    f("recordSystemAudio", c.recordSystemAudio);
    f("recordInputDevice", c.recordInputDevice);
    f("mediaPlayerBundleID", c.mediaPlayerBundleID);
    f("transcriptionPrompt", c.transcriptionPrompt);
    f("localModelFile", c.localModelFile);
    f("localModelEnabled", c.localModelEnabled);
    f("diarizationEnabled", c.diarizationEnabled);
    f("developerMenu", c.developerMenu);
    f("mcpTaskCreate", c.mcpTaskCreate);
}

// Carries a failure out of the nested decoding calls; Config::decode() catches it and turns it
// into "key: what".
struct DecodeError
{
    std::string key;
    std::string what;
};

// --- decoding: one overload per JSON type; each throws DecodeError on a wrong type -------------

void decodeValue(const json &j, VaultConfig &out, const char *key);
// Both vault overloads are declared ahead because the templates below need to see them where they
// call decodeValue, while the VaultConfig overload in turn calls those templates.
void decodeValue(const json &j, QList<VaultConfig> &out, const char *key);

void decodeValue(const json &j, QString &out, const char *key)
{
    if (!j.is_string())
        throw DecodeError { key, "expected a string" };
    out = QString::fromStdString(j.get<std::string>());
}

void decodeValue(const json &j, bool &out, const char *key)
{
    if (!j.is_boolean())
        throw DecodeError { key, "expected true or false" };
    out = j.get<bool>();
}

void decodeValue(const json &j, qint64 &out, const char *key)
{
    // The JSON library answers true to is_number_integer() for unsigned numbers too, so this
    // branch has to exclude them; it takes the negative numbers of a parsed file.
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        out = j.get<std::int64_t>();
        return;
    }
    // The parser stores numbers without a minus sign as unsigned, so a plain 60 arrives here. A
    // value above the qint64 maximum falls through to the error instead of wrapping to a negative
    // one.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u <= std::uint64_t(std::numeric_limits<qint64>::max())) {
            out = qint64(u);
            return;
        }
    }
    if (j.is_number_float()) {
        // A whole number written with a fraction part ("60.0") still reads as an integer.
        const double d = j.get<double>();
        // 60.5 fails the trunc test. The bounds lie just inside the qint64 range, because
        // converting a double outside that range is undefined.
        if (std::isfinite(d) && std::trunc(d) == d && d >= -9.2e18 && d <= 9.2e18) {
            out = qint64(d);
            return;
        }
    }
    throw DecodeError { key, "expected an integer" };
}

void decodeValue(const json &j, QStringList &out, const char *key)
{
    if (!j.is_array())
        throw DecodeError { key, "expected a list of strings" };
    out.clear();
    // One item that is not a string throws and with it rejects the whole configuration, not just
    // this list.
    for (const json &item : j) {
        QString s;
        decodeValue(item, s, key);
        out << s;
    }
}

void decodeValue(const json &j, Config::StringMap &out, const char *key)
{
    if (!j.is_object())
        throw DecodeError { key, "expected an object of strings" };
    out.clear();
    for (const auto &[k, v] : j.items()) {
        QString s;
        decodeValue(v, s, key);
        out.insert(QString::fromStdString(k), s);
    }
}

// For a field that must be there; an explicit null counts as missing.
template<typename T> void decodeRequired(const json &obj, const char *key, T &out)
{
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        throw DecodeError { key, "missing" };
    decodeValue(*it, out, key);
}

// A missing key and an explicit null both leave the field empty, but a value of the wrong type
// still throws: an optional key may be absent, not malformed.
template<typename T> void decodeOptional(const json &obj, const char *key, std::optional<T> &out)
{
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
        out.reset();
        return;
    }
    T value;
    decodeValue(*it, value, key);
    out = std::move(value);
}

// The key passed in is not used: an error names the inner key, such as "path", or "vaults" when
// the entry is no object at all.
void decodeValue(const json &j, VaultConfig &out, const char *)
{
    if (!j.is_object())
        throw DecodeError { "vaults", "expected an object" };
    decodeRequired(j, "id", out.id);
    decodeRequired(j, "path", out.path);
    decodeRequired(j, "name", out.name);
    decodeRequired(j, "manualShared", out.manualShared);
    decodeOptional(j, "icon", out.icon);
    decodeOptional(j, "color", out.color);
}

void decodeValue(const json &j, QList<VaultConfig> &out, const char *key)
{
    if (!j.is_array())
        throw DecodeError { key, "expected a list of vaults" };
    out.clear();
    for (const json &item : j) {
        VaultConfig v;
        decodeValue(item, v, key);
        out << v;
    }
}

// --- encoding -------------------------------------------------------------------------------

json encodeValue(const QString &s)
{
    return s.toStdString();
}
json encodeValue(bool b)
{
    return b;
}
json encodeValue(qint64 n)
{
    return std::int64_t(n);
}
json encodeValue(const QStringList &list)
{
    json a = json::array();
    for (const QString &s : list)
        a.push_back(s.toStdString());
    return a;
}
json encodeValue(const Config::StringMap &map)
{
    json o = json::object();
    for (auto it = map.begin(); it != map.end(); ++it)
        o[it.key().toStdString()] = it.value().toStdString();
    return o;
}
json encodeValue(const VaultConfig &v)
{
    json o = json::object();
    o["id"] = v.id.toStdString();
    o["path"] = v.path.toStdString();
    o["name"] = v.name.toStdString();
    o["manualShared"] = v.manualShared;
    // Unset values are left out rather than written as null; decodeOptional() reads the absent key
    // back as empty.
    if (v.icon)
        o["icon"] = v.icon->toStdString();
    if (v.color)
        o["color"] = v.color->toStdString();
    return o;
}
json encodeValue(const QList<VaultConfig> &list)
{
    json a = json::array();
    for (const VaultConfig &v : list)
        a.push_back(encodeValue(v));
    return a;
}

// Decides at compile time whether a field may be absent from the file: std::optional fields may,
// plain ones are required.
template<typename T> struct IsOptional : std::false_type
{
};
template<typename T> struct IsOptional<std::optional<T>> : std::true_type
{
};

// No value means the file could not be opened. An empty file gives an empty array instead, which
// then fails to decode.
std::optional<QByteArray> readWholeFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

struct LegacyInstallation
{
    const char *folder;
};
// The order matters: migrateLegacy() takes the first entry whose config.json exists and does not
// look at the rest.
constexpr LegacyInstallation kVorgaenger[] = { { "tullo" }, { "quorvel" } };

} // namespace

QString Config::path()
{
    const QString dir = platform::Paths::configDir();
    return dir + (dir.endsWith(u'/') ? QStringLiteral("config.json") : QStringLiteral("/config.json"));
}

// Gives a complete configuration or none, never a half-filled one. Keys that forEachField does not
// name are ignored. The error text is set only on failure and only if the caller passed a place
// for it.
std::optional<Config> Config::decode(const QByteArray &bytes, QString *error)
{
    // With the last argument false, malformed text gives a discarded value instead of an
    // exception, so the try block below has only DecodeError to deal with.
    const json j = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error)
            *error = QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    Config c;
    try {
        forEachField(c, [&](const char *key, auto &field) {
            using T = std::decay_t<decltype(field)>;
            if constexpr (IsOptional<T>::value)
                decodeOptional(j, key, field);
            else
                decodeRequired(j, key, field);
        });
    } catch (const DecodeError &e) {
        if (error)
            *error = QString::fromStdString(e.key + ": " + e.what);
        return std::nullopt;
    }
    return c;
}

// The JSON object sorts its keys, so the file is in alphabetical order whatever the order in
// forEachField.
QByteArray Config::encode() const
{
    json j = json::object();
    forEachField(*this, [&](const char *key, const auto &field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (IsOptional<T>::value) {
            if (field)
                j[key] = encodeValue(*field);
        } else {
            j[key] = encodeValue(field);
        }
    });
    return QByteArray::fromStdString(j.dump(2)) + '\n';
}

// A missing file and one that does not decode look the same to the caller; save() tells them apart
// by itself before it writes.
std::optional<Config> Config::read()
{
    const auto bytes = readWholeFile(path());
    if (!bytes)
        return std::nullopt;
    return decode(*bytes);
}

// Stricter than read(): a configuration whose vault folder is not there is reported and treated as
// none. The file itself stays untouched, so the setup can still pick up its other settings through
// read().
std::optional<Config> Config::load()
{
    auto config = read();
    if (!config)
        return std::nullopt;
    // The stored text is tested as it stands: a leading "~" is not expanded here.
    if (QFileInfo(config->vaultPath).isDir())
        return config;
    const QByteArray warning = "⚠️  Konfiguration gefunden, aber vaultPath ungültig ("
        + config->vaultPath.toUtf8() + ") — Einrichtung startet neu.\n\n";
    std::fwrite(warning.constData(), 1, size_t(warning.size()), stdout);
    std::fflush(stdout);
    return std::nullopt;
}

// The steps run in a fixed order: make the folder, move an undecodable file aside, then write. A
// failure in any of them returns before the next, so the old content is not overwritten unless it
// decoded or was kept under another name.
Done Config::save() const
{
    const QString file = path();
    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath()))
        return Failure { L("Could not create the folder %@.", info.absolutePath()) };

    // Never write over a file that exists but could not be read: the user may still want what
    // is in it.
    if (info.exists()) {
        const auto existing = readWholeFile(file);
        if (!existing || !decode(*existing)) {
            // A copy kept on an earlier save is the user's too: never replace it.
            QString kept = file + QStringLiteral(".unreadable");
            // With ".unreadable" and ".unreadable.2" taken, the name becomes ".unreadable.3".
            // exists() follows links and says no for a dangling one, hence the separate test for a
            // link.
            for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n)
                kept = file + QStringLiteral(".unreadable.") + QString::number(n);
            if (!QFile::rename(file, kept))
                return Failure { L("Could not keep the unreadable configuration %@.", file) };
        }
    }

    // The configuration can hold an access key, so the file is written with read and write
    // permission for its owner alone.
    const QByteArray bytes = encode();
    if (const auto error
        = platform::AtomicWrite::write(file, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return Failure { L("Could not write %1$@: %2$@", file, *error) };
    return {};
}

// A stored list is returned as it is. Otherwise the entries are derived from the single paths,
// with a new random id on each call, so an id lasts only once the list has been stored.
QList<VaultConfig> Config::resolvedVaults() const
{
    if (vaults && !vaults->isEmpty())
        return *vaults;
    const QStringList shared = manualSharedPaths.value_or(QStringList());
    auto derive = [&](const QString &raw) {
        VaultConfig v;
        v.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        v.path = expandTilde(raw);
        v.name = VaultConfig::recommendedName(v.path);
        v.manualShared = shared.contains(v.path);
        return v;
    };
    // No folder at all (a first start) is no vault, not a vault at "".
    QList<VaultConfig> out;
    // vaultPath goes first because the first vault of the list counts as the primary one.
    if (!vaultPath.isEmpty())
        out << derive(vaultPath);
    if (sharedVaultPath && !sharedVaultPath->isEmpty())
        out << derive(*sharedVaultPath);
    return out;
}

// Takes over an earlier installation in two independent steps: the configuration file, if there is
// none yet, and the stored defaults, once. Without an old config.json neither step runs.
void Config::migrateLegacy()
{
    const QString home = platform::Paths::home();
    QString sourceFolder;
    QString sourceFile;
    for (const auto &v : kVorgaenger) {
        const QString candidate
            = home + QStringLiteral("/.config/") + QLatin1String(v.folder) + QStringLiteral("/config.json");
        if (QFileInfo::exists(candidate)) {
            sourceFolder = QLatin1String(v.folder);
            sourceFile = candidate;
            break;
        }
    }
    if (sourceFile.isEmpty())
        return;

    const QString target = path();
    // An existing file is left alone, so the old configuration is taken over only if this runs
    // before the first save().
    if (!QFileInfo::exists(target)) {
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (QFile::copy(sourceFile, target))
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    auto &defaults = platform::UserDefaults::standard();
    const QString marker = QStringLiteral("mirvo.migratedDefaults");
    // Without the marker, a default the user removed after the migration would come back on the
    // next run.
    if (defaults.boolValue(marker))
        return;
    const auto legacy = platform::UserDefaults::readFile(platform::Paths::legacyDefaultsFile(sourceFolder));
    if (!legacy)
        return;
    for (auto it = legacy->begin(); it != legacy->end(); ++it) {
        // Values already set in this installation win over the old ones.
        if (it.key().startsWith(QStringLiteral("Apple")) || defaults.contains(it.key()))
            continue;
        defaults.setValue(it.key(), it.value());
    }
    // Set last: a run that stops halfway is repeated, and the keys it already copied are then
    // skipped as present.
    defaults.setValue(marker, true);
}

} // namespace mirvo
