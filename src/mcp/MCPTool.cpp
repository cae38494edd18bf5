#include "mcp/MCPTool.h"

#include "mcp/JSONStreamWriter.h"

#include <QStringEncoder>

namespace mirvo {

QByteArray MCPTool::callUtf8(const JSONValue::Object &arguments)
{
    // Stateless, as the reply writer encodes: a lone surrogate becomes U+FFFD.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    return encoder.encode(call(arguments));
}

void MCPTool::appendAnswer(const JSONValue::Object &arguments, ReplyChunks &out)
{
    JSONStreamWriter::appendEscaped(callUtf8(arguments), out.back());
}

} // namespace mirvo
