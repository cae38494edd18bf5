#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

class QSettings;

namespace mirvo::platform {

// Small persistent values of the program (window state, counters, switches) in an INI file, under
// the plain keys the program names. Safe to use from any thread.
class UserDefaults
{
public:
    explicit UserDefaults(const QString &file);
    ~UserDefaults();

    // The program's own defaults file; the object follows HOME and XDG_CONFIG_HOME when they change
    // (tests move them between cases).
    static UserDefaults &standard();

    bool contains(const QString &key) const;
    QVariant value(const QString &key) const;
    // False when the file could not be written; the value is kept in memory until the next write.
    bool setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);

    bool boolValue(const QString &key, bool fallback = false) const;
    // A list of strings, or no value when the key is missing or holds something else.
    std::optional<QStringList> stringList(const QString &key) const;

    // Every key and value of an INI defaults file (empty when there is none), or no value when it
    // exists but cannot be read.
    static std::optional<QVariantMap> readFile(const QString &file);

private:
    mutable QMutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace mirvo::platform
