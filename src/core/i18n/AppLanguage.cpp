#include "core/i18n/AppLanguage.h"

#include "platform/settings/UserDefaults.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>

namespace mirvo {

namespace {
const QString kKey = QStringLiteral("AppleLanguages");

QStringList systemLanguages()
{
    QStringList system;
    const QString language = qEnvironmentVariable("LANGUAGE");
    for (const QString &l : language.split(u':', Qt::SkipEmptyParts))
        system << l;
    if (system.isEmpty()) {
        for (const char *var : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
            const QString v = qEnvironmentVariable(var);
            if (!v.isEmpty()) {
                if (v != u"C" && v != u"POSIX" && !v.startsWith(u"C."))
                    system << v;
                break;
            }
        }
    }
    return system;
}

// The language of the first entry of a list that has tables.
std::optional<QString> firstWithTables(const QStringList &languages)
{
    for (const QString &l : languages) {
        const QString lower = l.toLower();
        if (lower.startsWith(u"de"))
            return QStringLiteral("de");
        if (lower.startsWith(u"en"))
            return QStringLiteral("en");
    }
    return std::nullopt;
}

} // namespace

QStringList AppLanguage::preferredLanguages()
{
    if (auto stored = platform::UserDefaults::standard().stringList(kKey))
        return *stored;
    return systemLanguages();
}

namespace {
AppLanguage::Launcher &launcher()
{
    static AppLanguage::Launcher l;
    return l;
}
} // namespace

void AppLanguage::setLauncherForTesting(Launcher l)
{
    launcher() = std::move(l);
}

bool AppLanguage::relaunch()
{
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool started
        = launcher() ? launcher()(program, arguments) : QProcess::startDetached(program, arguments);
    // Quitting without a successor would leave the user with no window at all.
    if (!started)
        return false;
    // The new instance reads the stored override at its start; this one leaves the normal way so
    // that its open note is saved.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    return true;
}

QString AppLanguage::rawValue() const
{
    switch (m_value) {
    case system:
        return QStringLiteral("system");
    case de:
        return QStringLiteral("de");
    case en:
        return QStringLiteral("en");
    }
    return QStringLiteral("system");
}

std::optional<AppLanguage> AppLanguage::fromRaw(const QString &raw)
{
    for (AppLanguage l : allCases()) {
        if (l.rawValue() == raw)
            return l;
    }
    return std::nullopt;
}

AppLanguage AppLanguage::current()
{
    const QStringList list = preferredLanguages();
    if (list.isEmpty())
        return system;
    const QString first = list.first().toLower();
    if (first.startsWith(u"de"))
        return de;
    if (first.startsWith(u"en"))
        return en;
    return system;
}

AppLanguage AppLanguage::chosen()
{
    const std::optional<QStringList> stored = platform::UserDefaults::standard().stringList(kKey);
    if (!stored || stored->isEmpty())
        return system;
    const QString first = stored->first().toLower();
    if (first.startsWith(u"de"))
        return de;
    if (first.startsWith(u"en"))
        return en;
    return system;
}

QString AppLanguage::tablesFor(AppLanguage choice)
{
    switch (choice) {
    case de:
        return QStringLiteral("de");
    case en:
        return QStringLiteral("en");
    case system:
        break;
    }
    return firstWithTables(systemLanguages()).value_or(QStringLiteral("en"));
}

void AppLanguage::apply(AppLanguage choice)
{
    // The choice is compared with the stored one, not with the language in effect: "Deutsch" on a
    // German desktop is kept as chosen, so that it stays when the desktop's language changes.
    if (choice == chosen() && (choice != system || !platform::UserDefaults::standard().contains(kKey)))
        return;
    auto &defaults = platform::UserDefaults::standard();
    switch (choice) {
    case de:
        defaults.setValue(kKey, QStringList { QStringLiteral("de") });
        break;
    case en:
        defaults.setValue(kKey, QStringList { QStringLiteral("en") });
        break;
    case system:
        defaults.remove(kKey);
        break;
    }
}

} // namespace mirvo
