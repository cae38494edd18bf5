#pragma once

#include <QString>

namespace mirvo {

struct Config;

// The settings window's editable copy of the configuration: loaded when the window opens, edited
// by its panes, written back only by Save. A key that would hold its default is left out of the
// file. (The recording, transcription and language-model fields so far.)
struct SettingsWorkingCopy
{
    QString trLanguage = QStringLiteral("de");
    QString trModel;
    bool trKeepAudio = true;
    bool trSystemAudio = true;
    QString trInputDevice;
    QString trPlayer;
    QString trPrompt;
    bool lmEnabled = false;
    QString lmModel;
    bool trDiarize = true;

    bool operator==(const SettingsWorkingCopy &) const = default;

    static SettingsWorkingCopy load(const Config &config);
    // The configuration with this copy's fields written into it; everything else stays.
    Config applied(const Config &config) const;
};

} // namespace mirvo
