#pragma once

#include <QLocale>
#include <QString>

namespace mirvo {

// The process's locale and Qt's own texts (buttons, context menus, file dialogs, key names, network
// errors) in the interface language, so that they agree with the program's own texts whatever the
// system's locale says.
class InterfaceLocale
{
public:
    InterfaceLocale() = delete;

    // The locale for an interface language ("de", "en"): the system's region when that language
    // has a locale there (de_AT, en_GB, en_DE), else the language's usual one.
    static QLocale forLanguage(const QString &language, const QLocale &system = QLocale::system());

    // Makes the locale of the active interface language the default locale and the calendar's
    // display locale, and installs Qt's translations for it (none for English). Needs the
    // application object; called again, it replaces what the earlier call installed.
    static void install();
};

} // namespace mirvo
