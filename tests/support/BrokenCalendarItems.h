#pragma once

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace mirvo::test {

// Ways a calendar store's item can be there and still not be readable, as rows for tables of
// cases. Each row breaks an intact item at a path. Rows that rely on permissions cannot be shown to
// root, which reads everything: tests skip them there (see permissionsBind()).
struct BrokenItem
{
    const char *name;
    void (*breakAt)(const QString &path);
    bool needsPermissions = false;
};

inline void PrintTo(const BrokenItem &row, std::ostream *os)
{
    *os << row.name;
}

// Whether mode bits keep this process out (not for root).
inline bool permissionsBind()
{
    return ::geteuid() != 0;
}

inline void replaceByDanglingLink(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
    ASSERT_TRUE(QFile::link(path + QStringLiteral(".weg"), path)) << path.toStdString();
}

// Event files: the intact file holds one VEVENT with a DTSTART line.
inline const std::vector<BrokenItem> &brokenEventFiles()
{
    static const std::vector<BrokenItem> rows {
        { "Empty", [](const QString &path) { writeFile(path, QByteArray()); } },
        { "CutOff",
            [](const QString &path) {
                const QByteArray text = readFile(path);
                writeFile(path, text.left(text.size() / 2));
            } },
        { "NotICalendar", [](const QString &path) { writeFile(path, "<html>502 Bad Gateway</html>\n"); } },
        { "EventWithoutStart",
            [](const QString &path) {
                QByteArray text = readFile(path);
                const qsizetype at = text.indexOf("DTSTART");
                ASSERT_GE(at, 0);
                const qsizetype end = text.indexOf('\n', at);
                const QByteArray lineEnd = text.at(end - 1) == '\r' ? "\r" : "";
                writeFile(path, text.left(at) + "DTSTART:kaputt" + lineEnd + text.mid(end));
            } },
        { "AFolder",
            [](const QString &path) {
                QFile::remove(path);
                ASSERT_TRUE(QDir().mkpath(path));
            } },
        { "DanglingLink", replaceByDanglingLink },
        { "NoPermission", [](const QString &path) { ::chmod(QFile::encodeName(path).constData(), 0); },
            true },
    };
    return rows;
}

// Calendar or account folders.
inline const std::vector<BrokenItem> &brokenFolders()
{
    static const std::vector<BrokenItem> rows {
        { "DanglingLink", replaceByDanglingLink },
        { "NoPermission", [](const QString &path) { ::chmod(QFile::encodeName(path).constData(), 0); },
            true },
    };
    return rows;
}

// Gives everything below a folder its owner's permissions back when the test ends, so that the
// temporary folder can be removed; declare it after the folder's owner.
class PermissionsBack
{
public:
    explicit PermissionsBack(QString root)
        : m_root(std::move(root))
    { }
    ~PermissionsBack() { restore(m_root); }
    PermissionsBack(const PermissionsBack &) = delete;
    PermissionsBack &operator=(const PermissionsBack &) = delete;

private:
    static void restore(const QString &path)
    {
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISLNK(st.st_mode))
            return;
        ::chmod(QFile::encodeName(path).constData(), S_ISDIR(st.st_mode) ? 0700 : 0600);
        if (!S_ISDIR(st.st_mode))
            return;
        for (const QString &name :
            QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System))
            restore(path + u'/' + name);
    }

    QString m_root;
};

} // namespace mirvo::test
