#pragma once

#include <QtGlobal>

namespace mirvo {

// A range of UTF-16 code units in a QString, as regular-expression matches report them.
struct TextRange
{
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    bool operator==(const TextRange &) const = default;
};

} // namespace mirvo
