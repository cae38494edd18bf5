#pragma once

#include <QString>

namespace mirvo::platform {

// Every folder the program derives from the environment, in one place. Nothing is cached:
// tests point HOME and the XDG variables elsewhere between calls.
class Paths
{
public:
    static QString home();

    // $XDG_CONFIG_HOME, else ~/.config.
    static QString configHome();
    // The folder of the configuration file: $MIRVO_CONFIG_DIR (relative to the working folder when
    // relative), else ~/.config/mirvo.
    static QString configDir();
    // $XDG_DATA_HOME, else ~/.local/share.
    static QString dataHome();
    // $XDG_STATE_HOME, else ~/.local/state.
    static QString stateHome();

    // The program's user defaults (window and view state, counters): an INI file.
    static QString defaultsFile();
    // User defaults of an earlier installation that kept its files in ~/.config/<folder>.
    static QString legacyDefaultsFile(const QString &folder);

    static QString logsDir(); // $XDG_STATE_HOME/mirvo/logs
    static QString stateDir(); // $XDG_STATE_HOME/mirvo
    static QString modelsDir(); // $XDG_DATA_HOME/mirvo/models
    static QString documentsDir(); // the desktop's documents folder ($XDG_DOCUMENTS_DIR), else ~/Documents
    static QString calendarRoot(); // $MIRVO_CALENDAR_DIR, else $XDG_DATA_HOME/mirvo/calendars

    // Helper programs: <prefix>/libexec/mirvo beside <prefix>/bin/mirvo, then PATH. Empty when
    // neither has it.
    static QString findHelper(const QString &name);

private:
    static QString fromEnv(const char *name, const QString &fallback);
};

} // namespace mirvo::platform
