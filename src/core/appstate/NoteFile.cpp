/*
 * Converts whole notes between text and UTF-8 bytes, with both kinds of write ending in one atomic
 * replace and failures returned as values, not thrown.
 */
#include "core/appstate/NoteFile.h"

#include "core/text/Text.h"
#include "platform/files/Files.h"
#include "platform/io/AtomicWrite.h"

#include <QDir>
#include <QFile>

namespace mirvo {

std::optional<QString> NoteFile::read(const QString &path)
{
    const auto contents = platform::Files::read(path);
    if (!contents)
        return std::nullopt;
    // One invalid byte fails the whole read, so damaged text never reaches an editor that could
    // save it back.
    return decodeUtf8Strictly(contents->bytes);
}

std::optional<QString> NoteFile::write(const QString &path, const QString &text)
{
    // Reading drops a UTF-8 byte-order mark; a note whose file has one keeps it.
    static const QByteArray bom("\xEF\xBB\xBF");
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.read(3) == bom)
        return writeBytes(path, bom + text.toUtf8());
    return writeBytes(path, text.toUtf8());
}

std::optional<QString> NoteFile::writeBytes(
    const QString &path, const QByteArray &bytes, std::optional<QFileDevice::Permissions> permissions)
{
    return platform::AtomicWrite::write(path, bytes, permissions);
}

QString NoteFile::standardized(const QString &path)
{
    // Works on the text alone: "/v/./a/../b.md" becomes "/v/b.md", whether or not the file exists.
    return QDir::cleanPath(path);
}

} // namespace mirvo
