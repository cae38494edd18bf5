#include "core/i18n/AppLanguage.h"

#include "platform/settings/UserDefaults.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>

namespace mirvo {

namespace {
const QString kKey = QStringLiteral("AppleLanguages");

} // namespace

QStringList AppLanguage::preferredLanguages()
{
    if (auto stored = platform::UserDefaults::standard().stringList(kKey))
        return *stored;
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

void AppLanguage::apply(AppLanguage choice)
{
    if (choice == current())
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
