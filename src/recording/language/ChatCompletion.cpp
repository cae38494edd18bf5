/*
 * Turns a prompt into the compact JSON body of a chat request and sorts the answer into one of
 * three outcomes. A body that does not parse is kept apart from JSON without the expected text,
 * while an unusable token count only becomes 0 and never spoils the answer. Neither function keeps
 * any state.
 */
#include "recording/language/ChatCompletion.h"

#include "platform/json/Json.h"

#include <cmath>

namespace mirvo {

QByteArray ChatCompletion::requestBody(
    const std::optional<QString> &system, const QString &user, int maxTokens)
{
    namespace json = platform::json;
    json::Value messages = json::Value::array();
    if (system)
        messages.push_back({ { "role", "system" }, { "content", json::from(*system) } });
    messages.push_back({ { "role", "user" }, { "content", json::from(user) } });
    const json::Value body { { "messages", messages }, { "max_tokens", maxTokens }, { "temperature", 0.2 },
        { "chat_template_kwargs", { { "enable_thinking", false } } } };
    return json::compact(body);
}

ChatCompletion::Reading ChatCompletion::read(const QByteArray &body)
{
    namespace json = platform::json;
    const json::Parsed parsed = json::parse(body);
    if (!parsed.ok())
        return NotJson { parsed.error };
    const json::Value &choices = json::member(parsed.value, "choices");
    // The emptiness check must come before `front()`. Further choices are ignored.
    if (!choices.is_array() || choices.empty() || !choices.front().is_object())
        return NoContent {};
    const std::optional<QString> content = json::string(json::member(choices.front(), "message"), "content");
    if (!content)
        return NoContent {};
    // Only a whole number counts; anything else is as good as no count.
    const json::Value &count = json::member(json::member(parsed.value, "usage"), "completion_tokens");
    qint64 tokens = 0;
    if (count.is_number_integer())
        tokens = count.get<qint64>();
    else if (count.is_number_float()) {
        // A count of 42.0 is read as 42, while 42.5 leaves 0. The bound keeps the cast inside the
        // range of qint64, which ends near 9.22e18.
        const double d = count.get<double>();
        if (std::trunc(d) == d && std::abs(d) < 9.0e18)
            tokens = qint64(d);
    }
    // Content made only of spaces still counts as content, with an empty text.
    return Content { content->trimmed(), tokens };
}

} // namespace mirvo
