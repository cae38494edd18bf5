#pragma once

#include <QtGlobal>

#include <algorithm>

namespace mirvo {

// A range of UTF-16 code units in a QString, as regular-expression matches report them.
struct TextRange
{
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    bool operator==(const TextRange &) const = default;
};

// Whether the two ranges share a character.
inline bool overlaps(TextRange a, TextRange b)
{
    return std::max(a.location, b.location) < std::min(a.end(), b.end());
}

} // namespace mirvo
