#pragma once

#include "core/i18n/Localization.h"

#include <utility>

namespace mirvo {

// The form of a counted text for n: `one` when n is 1, else `many`. German and English both take
// the singular for exactly one.
inline const char *countedForm(qint64 n, const char *one, const char *many)
{
    return n == 1 ? one : many;
}

// A counted text: the key `one` when n is 1, else `many`, each a format whose first argument is n.
template<typename... Args> QString Lcount(qint64 n, const char *one, const char *many, Args &&...args)
{
    return L(countedForm(n, one, many), n, std::forward<Args>(args)...);
}

// The same for a text that reads as written in every language (diagnostics for support): the
// form is filled in without looking it up in the interface language's table.
template<typename... Args>
QString countedAsWritten(qint64 n, const char *one, const char *many, Args &&...args)
{
    return Localization::format(
        QString::fromUtf8(countedForm(n, one, many)), { LArg(n), LArg(std::forward<Args>(args))... });
}

} // namespace mirvo
