#pragma once

#include "core/config/Config.h"
#include "core/i18n/Localization.h"
#include "recording/language/LanguageModelLog.h"
#include "recording/language/LocalLanguageModel.h"
#include "support/TestEnv.h"
#include "support/Wait.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace mirvo::test {

// A temporary HOME with a models folder, the stand-in `llama-server` as the helper, and the file its
// requests are written to. The stand-in's modes are environment variables; a test sets them before
// the first request starts the helper.
class LanguageModelRig
{
public:
    // An empty helper is looked for like every helper (libexec, then PATH).
    explicit LanguageModelRig(
        const QString &helper = QStringLiteral(MIRVO_LLAMA_STANDIN), int readinessAttempts = 300)
        : m_log("LLAMA_STANDIN_LOG", QFile::encodeName(m_home.filePath("requests.jsonl")))
    {
        Localization::setActiveLanguage(QStringLiteral("en"));
        LocalLanguageModel::Options options;
        options.helper = helper;
        options.modelsDir = m_home.filePath(QStringLiteral("models"));
        options.readinessPause = std::chrono::milliseconds(20);
        options.readinessAttempts = readinessAttempts;
        model = std::make_unique<LocalLanguageModel>(options);
        config.localModelEnabled = true;
    }

    ~LanguageModelRig() { model.reset(); }

    QString addModel(const QString &name) const
    {
        return m_home.write(QStringLiteral("models/") + name, "GGUF");
    }

    // One request, waited for.
    LanguageModelResult ask(
        const QString &user, const std::optional<QString> &system = std::nullopt, int maxTokens = 64)
    {
        std::optional<LanguageModelResult> result;
        QObject context;
        model->generate(config, system, user, maxTokens, &context,
            [&result](const LanguageModelResult &r) { result = r; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 20000));
        return result.value_or(LanguageModelResult { std::nullopt, QStringLiteral("no answer") });
    }

    // The stand-in's lines of one event ("start" or "request"), in the order they were written.
    QList<QJsonObject> logged(const QString &event, const QString &path = {}) const
    {
        QList<QJsonObject> lines;
        for (const QByteArray &line : readFile(m_home.filePath("requests.jsonl")).split('\n')) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            if (object.value("event").toString() == event
                && (path.isEmpty() || object.value("path").toString() == path))
                lines.append(object);
        }
        return lines;
    }

    static QString logText() { return QString::fromUtf8(readFile(LanguageModelLog::filePath())); }

    // The dates differ from run to run; everything else is fixed byte for byte.
    static QString withoutDates(QString text)
    {
        static const QRegularExpression date(QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ"));
        return text.replace(date, QStringLiteral("<date>"));
    }

    const TempHome &home() const { return m_home; }

    Config config;
    std::unique_ptr<LocalLanguageModel> model;

private:
    TempHome m_home;
    ScopedEnv m_log;
};

} // namespace mirvo::test
