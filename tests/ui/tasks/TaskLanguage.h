#pragma once

#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"

#include <gtest/gtest.h>

namespace mirvo::test {

// A test that sets the interface language and the locale of the short weekday date; both are put
// back afterwards.
class TaskLanguage : public testing::Test
{
protected:
    static void speak(const char *language, const char *locale)
    {
        Localization::setActiveLanguage(QString::fromLatin1(language));
        CalendarService::setDisplayLocale(QString::fromLatin1(locale));
    }
    void TearDown() override
    {
        CalendarService::setDisplayLocale({});
        Localization::setActiveLanguage(QStringLiteral("en"));
    }
};

} // namespace mirvo::test
