#include "ui/support/Diagnostics.h"

#include "core/config/QuorvelError.h"
#include "core/i18n/Localization.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>

namespace mirvo {

QString Diagnostics::maskEmails(const QString &text)
{
    static const QRegularExpression email(QStringLiteral("[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}"));
    QString masked = text;
    masked.replace(email, QStringLiteral("<adresse>"));
    return masked;
}

QString Diagnostics::shortenHome(const QString &text, const QString &home)
{
    QString root = home;
    while (root.size() > 1 && root.endsWith(u'/'))
        root.chop(1);
    if (root.isEmpty() || root == u'/')
        return text;
    // A path goes on with a name character (letters of any script, digits, "_", ".", "-", "+",
    // "@", "~"); one that sits inside a longer path has a name character or "/" before it.
    const QRegularExpression atBoundary(QStringLiteral("(?<![\\w./+@~-])") + QRegularExpression::escape(root)
            + QStringLiteral("(?![\\w.+@~-])"),
        QRegularExpression::UseUnicodePropertiesOption);
    QString shortened = text;
    shortened.replace(atBoundary, QStringLiteral("~"));
    return shortened;
}

QString Diagnostics::clean(const QString &text, const QString &home)
{
    return maskEmails(shortenHome(text, home));
}

QString Diagnostics::sanitizedConfig(const QByteArray &data, const QString &home)
{
    using nlohmann::json;
    json object;
    try {
        object = json::parse(data.constData(), data.constData() + data.size());
    } catch (const json::parse_error &error) {
        throw QuorvelError(
            L("Configuration not readable") + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
    if (!object.is_object())
        throw QuorvelError(L("Configuration not readable"));
    object.erase("unsplashAccessKey");
    const std::string text = object.dump(2, ' ', false, json::error_handler_t::replace);
    return shortenHome(QString::fromStdString(text) + u'\n', home);
}

QString Diagnostics::tail(const QString &path, int lines)
{
    const QString name = QFileInfo(path).fileName();
    // The last name is not followed: a log that is a link would put whatever it points at into the
    // archive (another file of the user's, or /dev/zero without end). Opening does not wait, so a
    // named pipe without a writer cannot hold the export up.
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP)
            return QStringLiteral("(not a plain file: ") + name + QStringLiteral(")\n");
        return QStringLiteral("(no file: ") + name + QStringLiteral(")\n");
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return QStringLiteral("(not a plain file: ") + name + QStringLiteral(")\n");
    }
    // Only the end of a large log is read: its last lines fit in it many times over.
    const qint64 start = qMax<qint64>(0, qint64(info.st_size) - kTailBytes);
    QByteArray bytes(qMin<qint64>(info.st_size, kTailBytes), Qt::Uninitialized);
    qint64 filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + filled, size_t(bytes.size() - filled), start + filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += got;
    }
    ::close(fd);
    bytes.truncate(filled);
    // Begun inside a line: that partial line goes, when a whole one follows.
    if (start > 0) {
        const qsizetype lineEnd = bytes.indexOf('\n');
        if (lineEnd >= 0 && lineEnd + 1 < bytes.size())
            bytes.remove(0, lineEnd + 1);
    }
    const QStringList parts = QString::fromUtf8(bytes).split(u'\n');
    return parts.mid(qMax(qsizetype(0), parts.size() - lines)).join(u'\n') + u'\n';
}

QString Diagnostics::machine()
{
    utsname names {};
    const QString hardware
        = uname(&names) == 0 ? QString::fromLocal8Bit(names.machine) : QSysInfo::currentCpuArchitecture();
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    const quint64 bytes = pages > 0 && pageSize > 0 ? quint64(pages) * quint64(pageSize) : 0;
    return QSysInfo::prettyProductName() + QStringLiteral(", ") + hardware + QStringLiteral(", ")
        + QString::number(bytes >> 30) + QStringLiteral(" GB");
}

} // namespace mirvo
