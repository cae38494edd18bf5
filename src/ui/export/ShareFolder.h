#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace mirvo {

// Where files made for sharing go: a folder of the user's own, "mirvo-teilen" under
// $XDG_RUNTIME_DIR, else under the cache folder. Other users can read nothing in it (mode 0700,
// files 0600), and a folder someone else prepared there (a symbolic link, another owner) is
// refused rather than written into. Files older than a day are removed when a new one is shared.
class ShareFolder
{
public:
    ShareFolder() = delete;

    static constexpr qint64 kKeepSeconds = 24 * 3600;

    // The folder's path (not checked).
    static QString path();
    // Creates the folder or checks the one there and removes old files. The folder's path, or
    // none with the reason in `error`.
    static std::optional<QString> prepare(QString *error);
    // Writes `data` atomically as `name` into the folder, replacing a file of that name. The
    // file's path, or none with the reason in `error`.
    static std::optional<QString> write(const QString &name, const QByteArray &data, QString *error);
};

} // namespace mirvo
