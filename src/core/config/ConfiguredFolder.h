#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace mirvo {

struct Config;

// The folders the configuration names inside a vault: daily notes, task notes and the inbox. Such a
// folder is a path relative to its vault and never leads out of it: a value that would (an absolute
// path, or ".." past the vault's root) is refused by the settings and read as the default folder.
class ConfiguredFolder
{
public:
    ConfiguredFolder() = delete;

    // Whether the relative path stays inside the folder it is taken against ("" is that folder).
    static bool staysInside(const QString &relative);

    // The folder below `root`: `value` when it is given and stays inside, else `fallback`.
    static QString resolve(const QString &root, const std::optional<QString> &value, const QString &fallback);

    // The default folders, as the program uses them when a key is absent.
    static QString dailyNotesDefault() { return QStringLiteral("Tagesnotizen"); }
    static QString taskNotesDefault() { return QStringLiteral("Aufgaben"); }

    // One line for each folder of the configuration that leads out of the vault, naming it and
    // saying that the default is used; empty when there is none.
    static QStringList outsideNotices(const Config &config);
};

} // namespace mirvo
