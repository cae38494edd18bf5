#pragma once

#include "core/config/Config.h"
#include "recording/language/LanguageModelClient.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <deque>

namespace mirvo::test {

// A language model that answers from a table. Requests wait until the test lets them through with
// answerAll(), so a test can act while the model "works"; each request takes the next answer.
class TableModel : public LanguageModelClient
{
public:
    struct Request
    {
        std::optional<QString> system;
        QString user;
        int maxTokens = 0;
    };

    bool isAvailable = true;
    QList<Request> requests;
    std::deque<LanguageModelResult> answers;

    static LanguageModelResult reply(const QString &text)
    {
        return { LanguageModelReply { text, 10, 0.5 }, {} };
    }
    static LanguageModelResult failure(const QString &error) { return { std::nullopt, error }; }

    bool available(const Config &) const override { return isAvailable; }
    void generate(const Config &, const std::optional<QString> &system, const QString &user, int maxTokens,
        QObject *context, Done done) override
    {
        requests.append({ system, user, maxTokens });
        m_waiting.push_back({ QPointer<QObject>(context), std::move(done) });
    }
    std::optional<QString> disabledReason() const override { return std::nullopt; }

    bool waiting() const { return !m_waiting.empty(); }
    // Answers every request, also those asked while answering, in order.
    void answerAll()
    {
        while (!m_waiting.empty()) {
            Waiting next = std::move(m_waiting.front());
            m_waiting.pop_front();
            LanguageModelResult result = failure(QStringLiteral("no answer left in the table"));
            if (!answers.empty()) {
                result = answers.front();
                answers.pop_front();
            }
            if (next.context)
                next.done(result);
        }
    }

private:
    struct Waiting
    {
        QPointer<QObject> context;
        Done done;
    };
    std::deque<Waiting> m_waiting;
};

} // namespace mirvo::test
