#pragma once

#include "mcp/JSONValue.h"

#include <QByteArray>

namespace mirvo {

// The text forms of a JSONValue, written straight from the value: the tools' replies run to
// megabytes, and a detour through a second tree would cost more than the tool's own work. The
// output is byte for byte what nlohmann::json's dump gives (keys in UTF-8 byte order, "/" and
// non-ASCII characters unescaped, control characters as \u00xx, numbers in its shortest form).
class JSONWriter
{
public:
    JSONWriter() = delete;

    // Indent < 0 gives the compact form. False when the value holds a NaN or infinite number;
    // `out` is then incomplete.
    static bool write(const JSONValue &value, int indent, QByteArray &out);
};

} // namespace mirvo
