#pragma once

#include "recording/language/LanguageModelReply.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

struct Config;

// What the minutes and the settings need of the local language model. The program has one,
// LocalLanguageModel; tests put stand-ins in its place. Lives on the main thread; answers arrive
// there, after the call returned.
class LanguageModelClient : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(const LanguageModelResult &)>;

    using QObject::QObject;

    // Whether a request could run now: switched on in the configuration, not switched off after
    // crashes, the helper program present and a model file found. Starts nothing.
    virtual bool available(const Config &config) const = 0;
    // Sends one chat request (an optional system text, the user text, at most `maxTokens` in the
    // answer), starting the helper first when needed. `done` runs once on the main thread, unless
    // `context` is gone by then.
    virtual void generate(const Config &config, const std::optional<QString> &system, const QString &user,
        int maxTokens, QObject *context, Done done)
        = 0;
    // Why the model is switched off until the program restarts; none normally.
    virtual std::optional<QString> disabledReason() const = 0;

signals:
    void disabledReasonChanged();
};

} // namespace mirvo
