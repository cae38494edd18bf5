#include "platform/settings/UserDefaults.h"

#include "platform/paths/Paths.h"

#include <QFileInfo>
#include <QSettings>

#include <map>

namespace mirvo::platform {

UserDefaults::UserDefaults(const QString &file)
    : m_settings(std::make_unique<QSettings>(file, QSettings::IniFormat))
{ }

UserDefaults::~UserDefaults() = default;

UserDefaults &UserDefaults::standard()
{
    // One object per file path, so that a changed HOME gets its own file and earlier references
    // stay valid.
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<UserDefaults>> byFile;
    const QString file = Paths::defaultsFile();
    QMutexLocker lock(&mutex);
    auto &slot = byFile[file];
    if (!slot)
        slot = std::make_unique<UserDefaults>(file);
    return *slot;
}

bool UserDefaults::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    m_settings->sync();
    return m_settings->contains(key);
}

QVariant UserDefaults::value(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    m_settings->sync();
    return m_settings->value(key);
}

bool UserDefaults::setValue(const QString &key, const QVariant &value)
{
    QMutexLocker lock(&m_mutex);
    // A settings object reports its first failure for good (a file it could not read or write);
    // a fresh one answers for this write on its own.
    if (m_settings->status() != QSettings::NoError)
        m_settings = std::make_unique<QSettings>(m_settings->fileName(), QSettings::IniFormat);
    m_settings->setValue(key, value);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

void UserDefaults::remove(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    m_settings->remove(key);
    m_settings->sync();
}

bool UserDefaults::boolValue(const QString &key, bool fallback) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return fallback;
    // The INI format hands booleans back as the texts "true" and "false".
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().toLower();
        return s == u"true" || s == u"1" || s == u"yes";
    }
    return v.toBool();
}

std::optional<QStringList> UserDefaults::stringList(const QString &key) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return std::nullopt;
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList();
    // A one-element list comes back from the INI file as a plain string.
    if (v.typeId() == QMetaType::QString)
        return QStringList { v.toString() };
    if (v.typeId() == QMetaType::QVariantList) {
        QStringList out;
        for (const QVariant &item : v.toList()) {
            if (item.typeId() != QMetaType::QString)
                return std::nullopt;
            out << item.toString();
        }
        return out;
    }
    return std::nullopt;
}

std::optional<QVariantMap> UserDefaults::readFile(const QString &file)
{
    // A domain that was never written opens as empty; one that exists but cannot be read does not
    // open at all.
    const QFileInfo info(file);
    if (!info.exists())
        return QVariantMap();
    if (!info.isFile() || !info.isReadable())
        return std::nullopt;
    QSettings settings(file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    QVariantMap out;
    for (const QString &key : settings.allKeys())
        out.insert(key, settings.value(key));
    return out;
}

} // namespace mirvo::platform
