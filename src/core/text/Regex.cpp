/*
 * Compiles patterns with options that widen line ends and character classes to Unicode.
 */
#include "core/text/Regex.h"

#include <QtGlobal>

namespace mirvo {

QRegularExpression icuRegex(const QString &pattern, QRegularExpression::PatternOptions extra)
{
    // PCRE takes "(*ANY)" only at a pattern's very start.
    QRegularExpression re(
        QStringLiteral("(*ANY)") + pattern, QRegularExpression::UseUnicodePropertiesOption | extra);
    Q_ASSERT_X(re.isValid(), "icuRegex", qPrintable(re.errorString()));
    re.optimize();
    return re;
}

} // namespace mirvo
