#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zip.h>

#include <map>
#include <optional>

namespace mirvo::test {

// Every entry of a ZIP file with its content, read with libzip itself (folders end with "/" and
// hold nothing); no value when the file is no readable archive. Link PkgConfig::LIBZIP.
inline std::optional<std::map<QString, QByteArray>> zipEntries(const QString &path)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        return std::nullopt;
    std::map<QString, QByteArray> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0) {
            zip_discard(archive);
            return std::nullopt;
        }
        QByteArray content(qsizetype(stat.size), '\0');
        if (stat.size > 0) {
            zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
            const zip_int64_t read = file ? zip_fread(file, content.data(), stat.size) : -1;
            if (file)
                zip_fclose(file);
            if (read != zip_int64_t(stat.size)) {
                zip_discard(archive);
                return std::nullopt;
            }
        }
        entries[QString::fromUtf8(stat.name)] = content;
    }
    zip_discard(archive);
    return entries;
}

} // namespace mirvo::test
