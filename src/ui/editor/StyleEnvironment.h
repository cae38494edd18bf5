#pragma once

#include "ui/editor/StylePalette.h"

#include <QDate>
#include <QLocale>

namespace mirvo {

// What the styling depends on besides the text: the colours of the appearance, today (for the
// date words of chips) and the locale (weekday names, the day format).
struct StyleEnvironment
{
    StylePalette palette = StylePalette::light();
    QDate today = QDate::currentDate();
    QLocale locale;
};

} // namespace mirvo
