#pragma once

#include "core/appstate/ContextRig.h"
#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"
#include "recording/media/WavFile.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace mirvo::test {

// A vault folder in a temporary HOME, a state context over it, English texts and a pinned display
// locale; language and locale are put back afterwards.
struct TranscriptRig : ContextRig
{
    TempHome home;
    QString vault = home.filePath(QStringLiteral("Vault"));

    TranscriptRig()
    {
        QDir().mkpath(vault);
        Localization::setActiveLanguage(QStringLiteral("en"));
        CalendarService::setDisplayLocale(QStringLiteral("de_DE"));
    }
    ~TranscriptRig()
    {
        CalendarService::setDisplayLocale({});
        Localization::setActiveLanguage(QStringLiteral("en"));
    }

    QString path(const QString &relative) const { return vault + u'/' + relative; }
    QString write(const QString &relative, const QByteArray &bytes) const
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        writeFile(file, bytes);
        return file;
    }
    // A recording of `seconds` length: 16 kHz mono PCM, which FFmpeg reads by content.
    QString recording(const QString &relative, double seconds) const
    {
        return write(relative, wavBytes(16000, 1, int(seconds * 16000)));
    }
    QByteArray read(const QString &relative) const { return readFile(path(relative)); }
};

} // namespace mirvo::test
