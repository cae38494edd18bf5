/*
 * Turns trouble with the audio devices into a translated title and detail, and hands both to the
 * callback set through setOnLiveIssue.
 */
#include "core/appstate/AudioRecorder.h"

#include "core/i18n/Localization.h"

namespace mirvo {

AudioRecorder::AudioRecorder(QObject *parent)
    : QObject(parent)
{ }

std::optional<QString> AudioRecorder::startRecording(const QString &)
{
    return L("Recording is not available here.");
}

void AudioRecorder::reportSystemAudioDropped()
{
    report(L("Recording continues without system audio"),
        L("The system audio device delivered nothing. Recording switched to the microphone alone — the "
          "other side of a call will be missing."));
}

void AudioRecorder::reportNoDeviceStarted(const QString &error)
{
    // Only tells the listener; m_recording keeps its value here.
    report(L("Recording stopped"), L("No audio device could be started (%@).", error));
}

void AudioRecorder::report(const QString &title, const QString &detail)
{
    // Without a listener the report is dropped: calling an empty std::function would throw
    // std::bad_function_call.
    if (m_onLiveIssue)
        m_onLiveIssue(title, detail);
}

} // namespace mirvo
