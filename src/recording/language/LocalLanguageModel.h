#pragma once

#include "recording/language/LanguageModelClient.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace mirvo {

// The language model on this device: the helper program `llama-server` started on first use on a
// free loopback port, chat requests to it over HTTP, a restart when another model file is wanted,
// and its end when the program ends. Two unexpected ends switch it off until the program restarts.
// Main thread.
class LocalLanguageModel : public LanguageModelClient
{
    Q_OBJECT

public:
    struct Options
    {
        QString helper; // the helper program; empty: found like every helper (libexec, then PATH)
        QString modelsDir; // empty: the shared models folder
        std::chrono::milliseconds readinessPause { 300 };
        int readinessAttempts = 300;
        std::chrono::milliseconds requestTimeout { std::chrono::seconds(300) };
    };

    // The program's one instance, made on first use; it ends its helper when the application quits.
    static LocalLanguageModel &shared();

    explicit LocalLanguageModel(Options options, QObject *parent = nullptr);
    ~LocalLanguageModel() override;

    bool available(const Config &config) const override;
    void generate(const Config &config, const std::optional<QString> &system, const QString &user,
        int maxTokens, QObject *context, Done done) override;
    std::optional<QString> disabledReason() const override;

    // Ends the running helper without counting it as a crash.
    void stop();

    // The helper program when it is there and executable; empty otherwise.
    QString helperProgram() const;
    // The model file a request would use; none when there is none.
    std::optional<QString> activeModel(const Config &config) const;
    // The best GGUF file of the folder by the preference words, else the first by name.
    static std::optional<QString> preferredModel(const QString &modelsDir);
    // A port on 127.0.0.1 that was free a moment ago; none when the system gives none.
    static std::optional<quint16> freePort();

    // The state of the helper started last, for the settings' details and for tests.
    quint16 port() const;
    bool crashed() const;
    std::optional<QString> loadedModel() const; // its model file's name while it runs
    qint64 helperProcessId() const; // 0 when none runs

private:
    struct Private;
    using Ready = std::function<void(const std::optional<QString> &error)>;

    void ensureServer(const QString &model, Ready ready);
    void finishStart(const Ready &ready, const std::optional<QString> &error);
    void send(const QString &model, const std::optional<QString> &system, const QString &user, int maxTokens,
        const std::function<void(const LanguageModelResult &)> &answer);
    void processEnded(int status);

    Private *d;
};

} // namespace mirvo
