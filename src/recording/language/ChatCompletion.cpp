#include "recording/language/ChatCompletion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace mirvo {

QByteArray ChatCompletion::requestBody(
    const std::optional<QString> &system, const QString &user, int maxTokens)
{
    QJsonArray messages;
    if (system)
        messages.append(QJsonObject {
            { QStringLiteral("role"), QStringLiteral("system") }, { QStringLiteral("content"), *system } });
    messages.append(QJsonObject {
        { QStringLiteral("role"), QStringLiteral("user") }, { QStringLiteral("content"), user } });
    const QJsonObject body { { QStringLiteral("messages"), messages },
        { QStringLiteral("max_tokens"), maxTokens }, { QStringLiteral("temperature"), 0.2 },
        { QStringLiteral("chat_template_kwargs"),
            QJsonObject { { QStringLiteral("enable_thinking"), false } } } };
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

ChatCompletion::Reading ChatCompletion::read(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return NotJson { error.errorString() };
    const QJsonValue choices = document.object().value(QStringLiteral("choices"));
    const QJsonValue first = choices.toArray().at(0);
    const QJsonValue content
        = first.toObject().value(QStringLiteral("message")).toObject().value(QStringLiteral("content"));
    if (!choices.isArray() || !first.isObject() || !content.isString())
        return NoContent {};
    // Only a whole number counts; anything else is as good as no count.
    const QJsonValue count = document.object()
                                 .value(QStringLiteral("usage"))
                                 .toObject()
                                 .value(QStringLiteral("completion_tokens"));
    qint64 tokens = 0;
    if (count.isDouble() && std::trunc(count.toDouble()) == count.toDouble())
        tokens = count.toInteger();
    return Content { content.toString().trimmed(), tokens };
}

} // namespace mirvo
