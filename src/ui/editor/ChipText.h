#pragma once

#include <QString>

namespace mirvo {

// A task chip's label: the text the chip's characters show, which may start with the
// priority's symbol.
struct ChipText
{
    QString text;
    int symbolLength = 0; // UTF-16 units of the leading priority symbol
    bool operator==(const ChipText &) const = default;
};

} // namespace mirvo
