#pragma once

#include "core/config/SettingsWorkingCopy.h"
#include "core/i18n/Localization.h"
#include "recording/models/DiarizationModelStore.h"
#include "recording/models/WhisperModelStore.h"
#include "recording/transcription/TranscriptionLog.h"
#include "support/TestEnv.h"
#include "ui/settings/TranscriptionSettingsPane.h"

#include <QFile>

#include <memory>

namespace mirvo::test {

// A transcription pane over a temporary HOME whose models folder holds the files a test puts
// there, with stores of its own and no helper programs on PATH unless a test installs one.
struct PaneRig
{
    TempHome home;
    ScopedEnv path { "PATH", home.filePath(QStringLiteral("bin")).toUtf8() };
    SettingsWorkingCopy copy;
    WhisperModelStore whisper;
    DiarizationModelStore diarization;

    PaneRig()
    {
        Localization::setActiveLanguage(QStringLiteral("en"));
        TranscriptionLog::shared().dismissFailure();
    }

    QString model(const QString &file) const
    {
        return home.filePath(QStringLiteral(".local/share/mirvo/models/") + file);
    }
    void put(const QString &file) const
    {
        home.write(QStringLiteral(".local/share/mirvo/models/") + file, "model");
    }
    // An executable stand-in of a helper program on PATH.
    void installHelper(const QString &name) const
    {
        const QString program = home.write(QStringLiteral("bin/") + name, "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    }

    std::unique_ptr<TranscriptionSettingsPane> pane(AudioInputStore *inputs = nullptr)
    {
        auto made = std::make_unique<TranscriptionSettingsPane>(copy,
            TranscriptionSettingsPane::Stores { whisper, diarization, TranscriptionLog::shared(), inputs });
        made->resize(720, 900);
        made->show();
        return made;
    }
};

} // namespace mirvo::test
