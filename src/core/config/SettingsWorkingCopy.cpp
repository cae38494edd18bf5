#include "core/config/SettingsWorkingCopy.h"

#include "core/config/Config.h"

namespace mirvo {
namespace {

// Absent when empty.
std::optional<QString> unlessEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Switches that are on unless the file says false: on is written as an absent key.
std::optional<bool> falseOnly(bool on)
{
    return on ? std::nullopt : std::optional<bool>(false);
}

} // namespace

SettingsWorkingCopy SettingsWorkingCopy::load(const Config &config)
{
    SettingsWorkingCopy copy;
    copy.trLanguage = config.transcriptionLanguage.value_or(QStringLiteral("de"));
    copy.trModel = config.transcriptionModel.value_or(QString());
    copy.trKeepAudio = config.transcriptionKeepAudio.value_or(true);
    copy.trSystemAudio = config.recordSystemAudio.value_or(true);
    copy.trInputDevice = config.recordInputDevice.value_or(QString());
    copy.trPlayer = config.mediaPlayerBundleID.value_or(QString());
    copy.trPrompt = config.transcriptionPrompt.value_or(QString());
    copy.lmEnabled = config.localModelEnabled.value_or(false);
    copy.lmModel = config.localModelFile.value_or(QString());
    copy.trDiarize = config.diarizationEnabled.value_or(true);
    return copy;
}

Config SettingsWorkingCopy::applied(const Config &config) const
{
    Config out = config;
    out.transcriptionLanguage
        = trLanguage == QStringLiteral("de") ? std::nullopt : std::optional<QString>(trLanguage);
    out.transcriptionModel = unlessEmpty(trModel);
    out.transcriptionKeepAudio = falseOnly(trKeepAudio);
    out.recordSystemAudio = falseOnly(trSystemAudio);
    out.recordInputDevice = unlessEmpty(trInputDevice);
    out.mediaPlayerBundleID = unlessEmpty(trPlayer);
    out.transcriptionPrompt = unlessEmpty(trPrompt.trimmed());
    // The model counts as on only when the file says true, so off is never written as false.
    out.localModelEnabled = lmEnabled ? std::optional<bool>(true) : std::nullopt;
    out.localModelFile = unlessEmpty(lmModel);
    out.diarizationEnabled = falseOnly(trDiarize);
    return out;
}

} // namespace mirvo
