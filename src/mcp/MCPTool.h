#pragma once

#include "mcp/JSONValue.h"
#include "mcp/ReplyChunks.h"

#include <QByteArray>
#include <QString>

namespace mirvo {

// One tool the server offers. Name, description and schema are fixed for the life of the
// process; call() does the work and returns the text the assistant reads.
class MCPTool
{
public:
    virtual ~MCPTool() = default;

    virtual QString name() const = 0;
    // German, for the assistant: what the tool does and when to call it.
    virtual QString description() const = 0;
    // JSON Schema of the arguments object.
    virtual JSONValue inputSchema() const = 0;
    // Throws QuorvelError for failures the assistant should read; the session turns any error
    // into a tool result with isError set.
    virtual QString call(const JSONValue::Object &arguments) = 0;
    // The same text in UTF-8 (a lone surrogate as U+FFFD), which is what the reply carries. Tools
    // with large replies write it directly.
    virtual QByteArray callUtf8(const JSONValue::Object &arguments);
    // The same text appended to `out` as a JSON string, as the reply line carries it. Tools with
    // answers of megabytes write it so straight away, without the text itself in between, and may
    // hand it over in blocks of their own; on a throw, what was appended is left for the caller to
    // cut.
    virtual void appendAnswer(const JSONValue::Object &arguments, ReplyChunks &out);
};

} // namespace mirvo
