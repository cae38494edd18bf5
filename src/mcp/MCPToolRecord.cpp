/*
 * Builds the schema objects that tools publish and reads the arguments they receive. The three
 * readers build on one another, and each passes on the null of the one below it.
 */
#include "mcp/MCPToolRecord.h"

#include "core/text/Text.h"

namespace mirvo {

MCPToolRecord::MCPToolRecord(const Config &config, QString name, QString description, JSONValue inputSchema)
    : m_config(config)
    , m_name(std::move(name))
    , m_description(std::move(description))
    , m_inputSchema(std::move(inputSchema))
{ }

JSONValue MCPToolRecord::objectSchema(const JSONValue::Object &properties, const QStringList &required)
{
    JSONValue::Object schema {
        { QStringLiteral("type"), "object" },
        { QStringLiteral("properties"), properties },
        { QStringLiteral("additionalProperties"), false },
    };
    // With no required names the key is left out altogether, so the schema makes every argument
    // optional.
    if (!required.isEmpty()) {
        JSONValue::Array names;
        for (const QString &r : required)
            names.append(r);
        schema.insert(QStringLiteral("required"), names);
    }
    return schema;
}

JSONValue MCPToolRecord::property(const char *type, const QString &description)
{
    return JSONValue::Object { { QStringLiteral("type"), type },
        { QStringLiteral("description"), description } };
}

const JSONValue *MCPToolRecord::argument(const JSONValue::Object &arguments, const char *key)
{
    const auto it = arguments.constFind(QString::fromLatin1(key));
    // The pointer leads into the caller's object and is valid only while that object lives
    // unchanged.
    return it == arguments.cend() ? nullptr : &it.value();
}

const QString *MCPToolRecord::stringArgument(const JSONValue::Object &arguments, const char *key)
{
    const JSONValue *v = argument(arguments, key);
    return v ? v->asString() : nullptr;
}

const QString *MCPToolRecord::nonBlankStringArgument(const JSONValue::Object &arguments, const char *key)
{
    const QString *s = stringArgument(arguments, key);
    // Trimming serves the test alone: a lone space gives null, while " a " comes back with its
    // blanks.
    return s && !trimBlanks(*s).isEmpty() ? s : nullptr;
}

} // namespace mirvo
