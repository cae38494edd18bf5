// Qt's own texts, key names and dates in the interface language: after the start's set-up a German
// interface has German buttons, context menus and shortcut names, and dates, whatever locale the
// system has; an English one has Qt's English texts.
#include "core/support/InterfaceLocale.h"
#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

using namespace mirvo;

namespace {

// Puts the interface language in place for one test and the English default back after it.
struct InterfaceLanguage
{
    // Members are initialised before the constructor body runs, and a default-built QLocale is the
    // default in force at that moment, so this holds the locale from before install().
    QLocale before;
    explicit InterfaceLanguage(const char *language)
    {
        Localization::setActiveLanguage(QString::fromLatin1(language));
        InterfaceLocale::install();
    }
    ~InterfaceLanguage()
    {
        // install() takes no language as an argument, so the active one is set first. The saved
        // default goes in after install(), so that it is the one that remains for the next test.
        Localization::setActiveLanguage(QStringLiteral("en"));
        InterfaceLocale::install();
        QLocale::setDefault(before);
        CalendarService::setDisplayLocale({});
    }
};

// Gives the entries in menu order, reduced to their bare titles, so that one list can be compared
// per language.
QStringList contextMenuItems(QLineEdit &field)
{
    // createStandardContextMenu() hands the menu to its caller, so it has to be deleted here.
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList items;
    for (QAction *action : menu->actions()) {
        // Drops the Alt-letter mark and all that follows the tab: "&Undo\tCtrl+Z" becomes "Undo".
        if (!action->isSeparator())
            items << action->text().remove(u'&').section(u'\t', 0, 0);
    }
    return items;
}

TEST(InterfaceLocale, QtsOwnTextsAndDatesFollowTheInterfaceLanguage)
{
    struct Case
    {
        const char *language;
        QString shortcut;
        QString save;
        QString cancel;
        QStringList menu;
        QString sunday;
    };
    const Case cases[] = {
        { "de", QStringLiteral("Strg+Umschalt+N"), QStringLiteral("Speichern"), QStringLiteral("Abbrechen"),
            { QStringLiteral("Rückgängig"), QStringLiteral("Wiederherstellen"),
                QStringLiteral("Ausschneiden"), QStringLiteral("Kopieren"), QStringLiteral("Einfügen"),
                QStringLiteral("Löschen"), QStringLiteral("Alles auswählen") },
            QStringLiteral("Sonntag") },
        { "en", QStringLiteral("Ctrl+Shift+N"), QStringLiteral("Save"), QStringLiteral("Cancel"),
            { QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("Cut"), QStringLiteral("Copy"),
                QStringLiteral("Paste"), QStringLiteral("Delete"), QStringLiteral("Select All") },
            QStringLiteral("Sunday") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        // Built anew for each row and before the widgets, so that box and field are created in
        // this language and are gone before the destructor puts English back.
        InterfaceLanguage language(c.language);
        EXPECT_EQ(
            QKeySequence(QStringLiteral("Ctrl+Shift+N")).toString(QKeySequence::NativeText), c.shortcut);

        QMessageBox box;
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Save)->text(), c.save);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), c.cancel);

        QLineEdit field(QStringLiteral("Text"));
        field.selectAll();
        EXPECT_EQ(contextMenuItems(field), c.menu);

        // This date is a Sunday, so dayOfWeek() is 7 and both ways of naming the day must agree
        // with the row.
        const QDate sunday(2026, 12, 20);
        EXPECT_EQ(QLocale().dayName(sunday.dayOfWeek()), c.sunday);
        // Only the start is compared, which leaves the order and punctuation of day and month
        // open.
        EXPECT_TRUE(
            CalendarService::displayFormat("EEEEddMM", QDateTime(sunday, QTime(10, 0))).startsWith(c.sunday));
    }
}

TEST(InterfaceLocale, KeepsTheSystemsRegionWhereTheLanguageIsSpokenThere)
{
    struct Case
    {
        const char *language;
        const char *system;
        const char *locale;
    };
    // The system's locale is passed in, so the result doesn't depend on the machine. "de" keeps
    // Austria from "de_AT" but falls back to "de_DE" on "en_US", while "en" on "de_DE" keeps the
    // region and gives "en_DE". "C" brings no usable region, so the language's own default is
    // expected.
    for (const Case &c :
        { Case { "de", "de_AT", "de_AT" }, Case { "de", "en_US", "de_DE" }, Case { "de", "C", "de_DE" },
            Case { "en", "en_GB", "en_GB" }, Case { "en", "de_DE", "en_DE" }, Case { "en", "C", "en_US" } }) {
        SCOPED_TRACE(std::string(c.language) + " on " + c.system);
        EXPECT_EQ(InterfaceLocale::forLanguage(
                      QString::fromLatin1(c.language), QLocale(QString::fromLatin1(c.system)))
                      .name(),
            QString::fromLatin1(c.locale));
    }
}

} // namespace
