#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <optional>

namespace mirvo::test {

// Sets an environment variable for the lifetime of the object and restores the old value after.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value);
    // Unsets the variable for the lifetime of the object.
    ScopedEnv(const char *name, std::nullopt_t);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    QByteArray m_name;
    std::optional<QByteArray> m_old;
};

// Runs with another locale for the C library (LC_ALL and setlocale) and for Qt's default QLocale,
// and puts all three back after. Qt reads the system locale once per process (the test main does
// it first thing), so LC_ALL alone changes nothing for Qt; QLocale::setDefault is what a test sets.
class ScopedLocale
{
public:
    explicit ScopedLocale(const QByteArray &name);
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale &) = delete;
    ScopedLocale &operator=(const ScopedLocale &) = delete;

private:
    ScopedEnv m_env;
    QByteArray m_cLocale;
    QLocale m_default;
};

// A fresh temporary HOME with its own XDG folders; every path the program derives from the
// environment points inside it while the object lives.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }

    // Writes a file (creating its folders) below HOME and returns its absolute path.
    QString write(const QString &relative, const QByteArray &content) const;

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_runtime; // made private to the user, as a session's runtime folder is
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};

QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &content);

} // namespace mirvo::test
