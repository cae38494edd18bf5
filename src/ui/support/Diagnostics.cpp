#include "ui/support/Diagnostics.h"

#include "core/config/QuorvelError.h"
#include "core/i18n/Localization.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include <nlohmann/json.hpp>

#include <sys/utsname.h>
#include <unistd.h>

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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no file: ") + QFileInfo(path).fileName() + QStringLiteral(")\n");
    const QStringList parts = QString::fromUtf8(file.readAll()).split(u'\n');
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
