#pragma once

#include "core/i18n/Localization.h"

#include <utility>

namespace mirvo {

// A counted text: the key `one` when n is 1, else `many`, each a format whose first argument is n.
// German and English both take the singular for exactly one.
template<typename... Args> QString Lcount(qint64 n, const char *one, const char *many, Args &&...args)
{
    return L(n == 1 ? one : many, n, std::forward<Args>(args)...);
}

} // namespace mirvo
