#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace mirvo {

// The interface language the user chose: the system's, German or English. The choice is stored as
// the user default "AppleLanguages" (a list whose first entry is the language code) and takes
// effect in the next process.
class AppLanguage
{
public:
    enum Value { system, de, en };

    constexpr AppLanguage(Value v = system)
        : m_value(v)
    { }
    constexpr operator Value() const { return m_value; }
    static constexpr std::array<AppLanguage, 3> allCases() { return { system, de, en }; }

    QString rawValue() const;
    static std::optional<AppLanguage> fromRaw(const QString &raw);

    // From the first entry of the override, else of the system's language list.
    static AppLanguage current();
    // What the user chose: the stored override, or system when there is none.
    static AppLanguage chosen();
    // The language of the tables ("de" or "en") a process started with this choice shows: the
    // choice itself, or for system the first of the system's languages that has tables, else "en".
    static QString tablesFor(AppLanguage choice);
    // The override when one is stored, otherwise the system's list (LANGUAGE, then the first of
    // LC_ALL, LC_MESSAGES and LANG).
    static QStringList preferredLanguages();
    // Makes the choice the override, when it differs from the chosen one; system removes it.
    static void apply(AppLanguage choice);

    // Starts a new instance of the program with this process's arguments and, once it has
    // started, quits this one through the normal quit path (queued on the main thread). When the
    // new instance cannot be started this one keeps running and the result is false.
    static bool relaunch();
    // Tests replace the start of the new process (program, arguments) -> started.
    using Launcher = std::function<bool(const QString &, const QStringList &)>;
    static void setLauncherForTesting(Launcher launcher);

private:
    Value m_value;
};

} // namespace mirvo
