/*
 * Chooses a locale that joins the interface language with the system's region, then applies it to
 * Qt's default locale, the calendar and Qt's own texts. install() may run repeatedly, since the
 * one translator in use is kept in a static and taken out first.
 */
#include "core/support/InterfaceLocale.h"

#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace mirvo {

namespace {
std::unique_ptr<QTranslator> &installedTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}
} // namespace

QLocale InterfaceLocale::forLanguage(const QString &language, const QLocale &system)
{
    // Every language text other than "de" is treated as English.
    const QLocale::Language wanted = language == u"de" ? QLocale::German : QLocale::English;
    // Rebuilding the locale from its name gives Qt's own data for it, without the individual
    // format settings a system locale can carry.
    if (system.language() == wanted)
        return QLocale(system.name());
    const QLocale regional(wanted, system.territory());
    // QLocale silently substitutes another locale for a pair it does not know, so the result must
    // be checked. German on a US system has no match and ends as plain German.
    if (regional.language() == wanted && regional.territory() == system.territory())
        return regional;
    return QLocale(wanted);
}

void InterfaceLocale::install()
{
    const QString language = Localization::activeLanguage();
    const QLocale locale = forLanguage(language);
    QLocale::setDefault(locale);
    CalendarService::setDisplayLocale(locale.name());

    std::unique_ptr<QTranslator> &translator = installedTranslator();
    // This comes before the return for English, so that a switch from German to English also drops
    // the German texts.
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
    if (language == u"en")
        return;
    // The static takes ownership only once loading and installing have both succeeded. Otherwise
    // the translator is destroyed here and Qt's texts stay in English.
    auto loaded = std::make_unique<QTranslator>();
    // qtbase holds the texts of Core, Gui, Widgets, Network and Print Support.
    if (loaded->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(loaded.get()))
        translator = std::move(loaded);
}

} // namespace mirvo
