#pragma once

#include "core/config/Config.h"
#include "recording/language/LanguageModelClient.h"

#include <QPointer>
#include <QTimer>

#include <vector>

namespace mirvo::test {

// A language model that keeps every request and answers each, one turn of the event loop later,
// with the result it was given; its "switched off" reason is set by hand.
class ScriptedLanguageModel : public LanguageModelClient
{
public:
    struct Request
    {
        Config config;
        std::optional<QString> system;
        QString user;
        int maxTokens = 0;
    };

    LanguageModelResult answer { LanguageModelReply { QStringLiteral("Fine."), 2, 1.0 }, {} };
    std::vector<Request> requests;

    bool available(const Config &) const override { return !m_reason; }
    void generate(const Config &config, const std::optional<QString> &system, const QString &user,
        int maxTokens, QObject *context, Done done) override
    {
        requests.push_back({ config, system, user, maxTokens });
        QTimer::singleShot(0, context, [done, result = answer] { done(result); });
    }
    std::optional<QString> disabledReason() const override { return m_reason; }

    void setDisabledReason(const QString &reason)
    {
        m_reason = reason;
        emit disabledReasonChanged();
    }

private:
    std::optional<QString> m_reason;
};

} // namespace mirvo::test
