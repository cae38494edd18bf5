/*
 * Environment and locale changes that undo themselves: the objects save the old values before
 * overwriting them and put them back in their destructors. That state belongs to the whole
 * process, so objects changing the same variable must end in reverse order of creation. The file
 * helpers at the end fill the temporary HOME and read files back.
 */
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace mirvo::test {

namespace {
// Copies the value, since a later qputenv may invalidate getenv's pointer. An unset variable gives
// nullopt and one set to "" an empty array, so restore can tell them apart.
std::optional<QByteArray> current(const char *name)
{
    if (const char *v = std::getenv(name))
        return QByteArray(v);
    return std::nullopt;
}

void restore(const QByteArray &name, const std::optional<QByteArray> &value)
{
    if (value)
        qputenv(name.constData(), *value);
    else
        qunsetenv(name.constData());
}
} // namespace

ScopedEnv::ScopedEnv(const char *name, const QByteArray &value)
    : m_name(name)
    , m_old(current(name))
{
    qputenv(name, value);
}

ScopedEnv::ScopedEnv(const char *name, std::nullopt_t)
    : m_name(name)
    , m_old(current(name))
{
    qunsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    restore(m_name, m_old);
}

// The setlocale call with nullptr only queries; its result is copied because the next setlocale
// may overwrite it.
ScopedLocale::ScopedLocale(const QByteArray &name)
    : m_env("LC_ALL", name)
    , m_cLocale(std::setlocale(LC_ALL, nullptr))
{
    EXPECT_NE(std::setlocale(LC_ALL, name.constData()), nullptr) << name.constData() << " is not installed";
    QLocale::setDefault(QLocale(QString::fromLatin1(name)));
}

ScopedLocale::~ScopedLocale()
{
    std::setlocale(LC_ALL, m_cLocale.constData());
    // The default saved before: the system locale when none was set, which follows it as before.
    QLocale::setDefault(m_default);
}

TempHome::TempHome()
{
    EXPECT_TRUE(m_dir.isValid());
    EXPECT_TRUE(m_runtime.isValid());
    const QString home = m_dir.path();
    const std::map<QByteArray, QString> vars = {
        { "HOME", home },
        { "XDG_CONFIG_HOME", home + "/.config" },
        { "XDG_DATA_HOME", home + "/.local/share" },
        { "XDG_STATE_HOME", home + "/.local/state" },
        { "XDG_CACHE_HOME", home + "/.cache" },
        // The window app's lock and socket live there: processes of different tests never meet.
        { "XDG_RUNTIME_DIR", m_runtime.path() },
    };
    for (const auto &[name, value] : vars) {
        m_saved[name] = current(name.constData());
        qputenv(name.constData(), value.toUtf8());
    }
    for (const char *name : { "MIRVO_CONFIG_DIR", "MIRVO_CALENDAR_DIR", "MIRVO_PERF" }) {
        m_saved[name] = current(name);
        qunsetenv(name);
    }
}

// Members are destroyed after this body, so the variables stop pointing at the folders before
// those are removed.
TempHome::~TempHome()
{
    for (const auto &[name, value] : m_saved)
        restore(name, value);
}

QString TempHome::write(const QString &relative, const QByteArray &content) const
{
    const QString path = m_dir.filePath(relative);
    writeFile(path, content);
    return path;
}

// A file that cannot be opened reads as empty, like one without content.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// ASSERT_TRUE returns from this function alone: TempHome::write still hands back the path after a
// failed open.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(content);
}

} // namespace mirvo::test
