#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace mirvo {

// The two ends of one "/v1/chat/completions" exchange: the request body the helper gets and what is
// read of its answer.
class ChatCompletion
{
public:
    ChatCompletion() = delete;

    // The answer's content and the completion tokens it counted (0 when it said nothing).
    struct Content
    {
        QString text;
        qint64 tokens = 0;
    };
    // The body is no JSON at all; the parser's own words.
    struct NotJson
    {
        QString message;
    };
    // JSON without a message content in its first choice.
    struct NoContent
    {
    };
    using Reading = std::variant<Content, NotJson, NoContent>;

    // The messages (the system text first when there is one, then the user text), the token limit,
    // a low sampling temperature for sober minutes, and no thinking phase.
    static QByteArray requestBody(const std::optional<QString> &system, const QString &user, int maxTokens);
    static Reading read(const QByteArray &body);
};

} // namespace mirvo
