#pragma once

#include "FakeCaptureBackend.h"
#include "recording/capture/AudioRecorder.h"
#include "recording/capture/RecordingLog.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace mirvo::test {

// One engine over the stand-in server, with its own HOME (for the log), its own temporary folder
// (to see every file the engine leaves) and a log of its own. One microphone "USB Mic" is the
// default input unless the test changes that.
struct CaptureRig
{
    TempHome home;
    QTemporaryDir tmp;
    ScopedEnv tmpEnv { "TMPDIR", tmp.path().toUtf8() };
    FakeCaptureBackend backend;
    std::uint32_t mic = 0;
    std::unique_ptr<RecordingLog> log = std::make_unique<RecordingLog>();
    std::unique_ptr<AudioRecorder> recorder;

    explicit CaptureRig(bool withMicrophone = true)
    {
        if (withMicrophone) {
            mic = backend.add({ QStringLiteral("usb-mic"), QStringLiteral("USB Mic"), { 2 } });
            backend.setDefaultInput(mic);
        }
        recorder = std::make_unique<AudioRecorder>(backend, *log);
    }
    ~CaptureRig()
    {
        recorder.reset();
        log.reset();
    }

    // The log file as it stands after every queued line.
    QString logText() const
    {
        log->waitForPending();
        return QString::fromUtf8(readFile(RecordingLog::filePath()));
    }
    // Recording files the engine left, where it writes them or in the temporary folder.
    QStringList tempRecordings() const
    {
        return QDir(AudioRecorder::captureFolder())
                   .entryList({ QStringLiteral("mirvo-aufnahme-*.m4a") }, QDir::Files)
            + QDir(tmp.path()).entryList({ QStringLiteral("mirvo-aufnahme-*.m4a") }, QDir::Files);
    }
    // A steady tone on every stream.
    static float tone(int, int, int k, int) { return 0.3f * float((k % 48) < 24 ? 1 : -1); }
};

} // namespace mirvo::test
