#include "recording/notes/NoteRecording.h"

#include "recording/capture/AudioRecorder.h"
#include "recording/capture/RecordingLog.h"
#include "recording/notes/RecordingBlockHost.h"
#include "recording/transcription/TranscriptionLog.h"

#include <QFileInfo>

namespace mirvo {

NoteRecording::NoteRecording(StateContext &context, RecordingSlot &slot, AudioRecorder &recorder,
    Transcription &transcription, TranscriptNotes &notes, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_slot(slot)
    , m_recorder(recorder)
    , m_transcription(transcription)
    , m_notes(notes)
    , m_recordingLog(&RecordingLog::shared())
    , m_transcriptionLog(&TranscriptionLog::shared())
{
    m_slot.setDriver(this);
}

NoteRecording::~NoteRecording()
{
    if (m_slot.driver() == this)
        m_slot.setDriver(nullptr);
}

void NoteRecording::setLogs(RecordingLog &recordingLog, TranscriptionLog &transcriptionLog)
{
    m_recordingLog = &recordingLog;
    m_transcriptionLog = &transcriptionLog;
}

void NoteRecording::toggleRecordingEntry()
{ }
void NoteRecording::toggleRecording()
{ }
void NoteRecording::finishRecording(bool)
{ }
void NoteRecording::startRecordingBlock()
{ }
void NoteRecording::startRecordingBox(const QString &)
{ }
void NoteRecording::togglePause()
{ }

QString NoteRecording::recordingDestination(const QString &note)
{
    return QFileInfo(note).path();
}

RecordingBlockHost *NoteRecording::liveEditor() const
{
    return m_hooks.liveEditor ? m_hooks.liveEditor() : nullptr;
}

} // namespace mirvo
