#pragma once

#include <QRegularExpression>
#include <QString>

namespace mirvo {

// Compiles a pattern written in ICU syntax so that it behaves as ICU does: Unicode classes for
// \s \d \w, and CR, VT, FF, NEL, LS and PS as line ends for `.` and `$`. Call it once per pattern
// (from a function-local static); matches report UTF-16 offsets into the searched QString.
QRegularExpression icuRegex(
    const QString &pattern, QRegularExpression::PatternOptions extra = QRegularExpression::NoPatternOption);

} // namespace mirvo
