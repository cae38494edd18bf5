#pragma once

#include "core/config/Config.h"
#include "recording/language/LanguageModelReply.h"

#include <QString>

#include <optional>

namespace mirvo {

// The settings' trial run of the local language model: one fixed German request that shows
// whether the chosen model answers, and how fast.
class LanguageModelProbe
{
public:
    LanguageModelProbe() = delete;

    static constexpr int kMaxTokens = 256;
    // How much of the answer the outcome line quotes, in characters as a reader counts them.
    static constexpr int kQuotedCharacters = 140;

    // The request's text: a short meeting passage to be summed up in one sentence.
    static QString prompt();
    // The saved configuration with the model choice of the settings window, saved or not, and the
    // model switched on, for this one request; none when the configuration file is missing or does
    // not decode. Nothing is written.
    static std::optional<Config> configuration(const QString &chosenModel);
    // The line under the trial button: time, tokens, speed and the start of the answer, with a
    // full stop as decimal separator in every language; or why it failed.
    static QString outcome(const LanguageModelResult &result);
    // The first `count` characters of the text, never splitting one.
    static QString leading(const QString &text, int count);
};

} // namespace mirvo
