#include "core/assistant/MCPClientConfig.h"

#include "core/i18n/Localization.h"
#include "platform/io/AtomicWrite.h"
#include "platform/paths/Paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

namespace mirvo {

namespace {

using nlohmann::json;

std::optional<QString> &executableOverride()
{
    static std::optional<QString> path;
    return path;
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The whole file, or nothing when it cannot be opened or read.
std::optional<QByteArray> readWhole(const QString &path, QString *error = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

// Not writable for this user, or with no write permission for anyone: root may write any file,
// but a file whose owner took away its write bits is still meant to stay as it is.
bool readOnly(const QString &path)
{
    const QFileInfo info(path);
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & anyWrite);
}

MCPClientConfig::Status classify(const json &servers, const QString &executable)
{
    std::optional<QString> stale;
    for (const auto &member : servers.items()) {
        const json &entry = member.value();
        if (!entry.is_object())
            continue;
        const auto command = entry.find("command");
        if (command == entry.end() || !command->is_string())
            continue;
        const QString c = QString::fromStdString(command->get<std::string>());
        QStringList args;
        const auto a = entry.find("args");
        if (a != entry.end() && a->is_array()) {
            for (const json &arg : *a) {
                if (!arg.is_string()) {
                    args.clear();
                    break;
                }
                args << QString::fromStdString(arg.get<std::string>());
            }
        }
        if (c == executable && args == QStringList { QStringLiteral("mcp") })
            return MCPClientConfig::Status::registered();
        // Earlier builds installed the program under its old name; entries that start anything
        // called that, or a Mirvo build with "mcp", are ours but outdated.
        if (c.endsWith(QLatin1String("/quorvel"))
            || (args.contains(QStringLiteral("mcp")) && c.contains(QLatin1String("Mirvo"))))
            stale = c;
    }
    return stale ? MCPClientConfig::Status::stale(*stale) : MCPClientConfig::Status::missing();
}

} // namespace

QString MCPClientConfig::executable()
{
    if (executableOverride())
        return *executableOverride();
    QString own = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    // After an update replaced the file while we run, the kernel names the old one "(deleted)";
    // the new file at that path is the one to start.
    if (own.endsWith(QLatin1String(" (deleted)")) && !QFileInfo::exists(own))
        own.chop(10);
    if (!own.isEmpty())
        return own;
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

void MCPClientConfig::setExecutableForTesting(const std::optional<QString> &path)
{
    executableOverride() = path;
}

QString MCPClientConfig::configPath(Client client)
{
    if (client == Client::desktop)
        return platform::Paths::configHome() + QStringLiteral("/Claude/claude_desktop_config.json");
    return platform::Paths::home() + QStringLiteral("/.claude.json");
}

MCPClientConfig::Status MCPClientConfig::status(Client client)
{
    const std::optional<QByteArray> bytes = readWhole(configPath(client));
    if (!bytes)
        return Status::missing();
    const json root = json::parse(bytes->constBegin(), bytes->constEnd(), nullptr, false);
    if (!root.is_object())
        return Status::missing();
    const auto servers = root.find("mcpServers");
    if (servers == root.end() || !servers->is_object())
        return Status::missing();
    return classify(*servers, executable());
}

Done MCPClientConfig::registerInClaudeDesktop()
{
    const QString file = configPath(Client::desktop);
    json root = json::object();
    QString readError;
    const std::optional<QByteArray> bytes = readWhole(file, &readError);
    if (!bytes) {
        // A file that is there but cannot be read may hold servers the user entered by hand:
        // writing over it would lose them.
        if (QFileInfo(file).exists() || QFileInfo(file).isSymLink())
            return Failure { L("The file “%1$@” couldn’t be read: %2$@", file, readError) };
        const QString folder = QFileInfo(file).path();
        if (!QDir().mkpath(folder))
            return Failure { L("The folder “%@” couldn’t be created.", folder) };
    } else {
        try {
            root = json::parse(bytes->constBegin(), bytes->constEnd());
        } catch (const json::exception &e) {
            return Failure { L(
                "The file “%1$@” is not valid JSON: %2$@", file, QString::fromUtf8(e.what())) };
        }
        if (!root.is_object())
            return Failure { L("The file is not a JSON object — please check manually.") };
        // Servers written in a shape we do not know are the user's to sort out, not ours to drop.
        const auto servers = root.find("mcpServers");
        if (servers != root.end() && !servers->is_object())
            return Failure { L("The member “mcpServers” is not a JSON object — please check manually.") };
        // A file the user made read-only stays as it is: replacing it through a rename would
        // otherwise succeed, since that needs only the folder to be writable.
        if (readOnly(file))
            return Failure { L("The file “%@” is read-only; it was left as it is.", file) };
        const QString stamp = QDateTime::currentDateTimeUtc()
                                  .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"))
                                  .replace(u':', u'-');
        const QString backup = file + QStringLiteral(".bak-") + stamp;
        QFile original(file);
        if (!original.copy(backup))
            return Failure { L(
                "The backup copy “%1$@” couldn’t be made: %2$@", backup, original.errorString()) };
    }

    json &servers = root["mcpServers"];
    if (servers.is_null())
        servers = json::object();
    servers["mirvo"] = json { { "command", utf8(executable()) }, { "args", json::array({ "mcp" }) } };

    std::string text;
    try {
        text = root.dump(2) + '\n';
    } catch (const json::exception &e) {
        return Failure { L("The file “%1$@” couldn’t be saved: %2$@", file, QString::fromUtf8(e.what())) };
    }
    if (const std::optional<QString> error = platform::AtomicWrite::write(file, QByteArrayView(text)))
        return Failure { L("The file “%1$@” couldn’t be saved: %2$@", file, *error) };
    return {};
}

QString MCPClientConfig::shellQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString MCPClientConfig::launchCommand()
{
    return shellQuoted(executable()) + QStringLiteral(" mcp");
}

QString MCPClientConfig::claudeCodeCommand()
{
    return QStringLiteral("claude mcp add mirvo -- ") + launchCommand();
}

QString MCPClientConfig::configurationSnippet()
{
    const QString command = QString::fromStdString(json(utf8(executable())).dump());
    return QStringLiteral("{\n  \"mcpServers\": {\n    \"mirvo\": { \"command\": ") + command
        + QStringLiteral(", \"args\": [\"mcp\"] }\n  }\n}");
}

} // namespace mirvo
