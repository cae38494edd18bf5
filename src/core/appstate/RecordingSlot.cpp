/*
 * Holds the state of the running recording and announces `changed` when it differs, and turns
 * audio device trouble into localized messages for the live issue callback.
 */
#include "core/appstate/RecordingSlot.h"

#include "core/i18n/Localization.h"

namespace mirvo {

RecordingSlot::RecordingSlot(QObject *parent)
    : QObject(parent)
{ }

void RecordingSlot::setRecording(
    const std::optional<QString> &note, const std::optional<QDateTime> &startedAt)
{
    // Setting the same note and start again emits nothing, so listeners are not woken for no
    // change.
    if (note == m_recordingNote && startedAt == m_recordingStartedAt)
        return;
    m_recordingNote = note;
    m_recordingStartedAt = startedAt;
    emit changed();
}

void RecordingSlot::reportSystemAudioDropped()
{
    report(L("Recording continues without system audio"),
        L("The system audio device delivered nothing. Recording switched to the microphone alone — the "
          "other side of a call will be missing."));
}

void RecordingSlot::reportNoDeviceStarted(const QString &error)
{
    report(L("Recording stopped"), L("No audio device could be started (%@).", error));
}

void RecordingSlot::report(const QString &title, const QString &detail)
{
    // With no callback set the message is dropped.
    if (m_onLiveIssue)
        m_onLiveIssue(title, detail);
}

} // namespace mirvo
