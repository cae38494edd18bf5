#pragma once

#include "core/config/Config.h"
#include "mcp/MCPTool.h"

#include <QStringList>

namespace mirvo {

// The common shape of the server's tools: the configuration decoded at start plus the three
// fixed texts. A tool derives from it, passes its constants to the constructor and implements
// call().
class MCPToolRecord : public MCPTool
{
public:
    QString name() const override { return m_name; }
    QString description() const override { return m_description; }
    JSONValue inputSchema() const override { return m_inputSchema; }

protected:
    MCPToolRecord(const Config &config, QString name, QString description, JSONValue inputSchema);

    const Config &config() const { return m_config; }

    // {"type":"object","properties":…,"additionalProperties":false}, and "required" when given.
    static JSONValue objectSchema(const JSONValue::Object &properties, const QStringList &required = {});
    // {"type":…,"description":…} of one argument.
    static JSONValue property(const char *type, const QString &description);

    // An argument counts only with the expected JSON type; any other value is as good as absent.
    static const JSONValue *argument(const JSONValue::Object &arguments, const char *key);
    static const QString *stringArgument(const JSONValue::Object &arguments, const char *key);
    // A string argument that holds more than blanks (spaces and tabs), returned untrimmed.
    static const QString *nonBlankStringArgument(const JSONValue::Object &arguments, const char *key);

private:
    Config m_config;
    QString m_name;
    QString m_description;
    JSONValue m_inputSchema;
};

} // namespace mirvo
