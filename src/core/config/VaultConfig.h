#pragma once

#include <QString>

#include <optional>

namespace mirvo {

// One configured vault.
struct VaultConfig
{
    QString id; // a UUID, 8-4-4-4-12 hexadecimal digits
    QString path;
    QString name;
    bool manualShared = false;
    std::optional<QString> icon;
    std::optional<QString> color;

    bool operator==(const VaultConfig &) const = default;

    // The last component of the path (a leading "~" expanded), "Vault" when that is empty.
    static QString recommendedName(const QString &path);
};

// A leading "~" (alone or before "/") becomes the home folder.
QString expandTilde(const QString &path);

} // namespace mirvo
