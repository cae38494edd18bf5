#pragma once

#include <QString>

#include <optional>

namespace mirvo {

// One answer of the language model: its text trimmed at both ends, the completion tokens the server
// counted (0 when it said nothing) and the request's wall time in seconds.
struct LanguageModelReply
{
    QString text;
    qint64 tokens = 0;
    double seconds = 0;
};

// A request's outcome: the reply, or the message that says why there is none (already in the
// user's language; a transport error's own text passes through as it is).
struct LanguageModelResult
{
    std::optional<LanguageModelReply> reply;
    QString error;

    bool ok() const { return reply.has_value(); }
};

} // namespace mirvo
