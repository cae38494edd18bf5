#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace mirvo {

// Reading and writing a whole note as UTF-8 text.
class NoteFile
{
public:
    NoteFile() = delete;

    // The note's text; no value when the file cannot be read or is not valid UTF-8.
    static std::optional<QString> read(const QString &path);
    // Replaces the file in one step. The error's description on failure, no value on success.
    static std::optional<QString> write(const QString &path, const QString &text);
    // The same for any bytes (a downloaded picture), with the given permissions when set.
    static std::optional<QString> writeBytes(const QString &path, const QByteArray &bytes,
        std::optional<QFileDevice::Permissions> permissions = std::nullopt);
    // "." and ".." resolved, links not: how tabs and changed files are compared.
    static QString standardized(const QString &path);
};

} // namespace mirvo
