#pragma once

#include "core/appstate/OpenNote.h"
#include "core/appstate/RecordingSlot.h"
#include "core/appstate/TranscriptionProgress.h"
#include "core/i18n/Localization.h"
#include "recording/capture/AudioRecorder.h"
#include "recording/capture/FakeCaptureBackend.h"
#include "recording/capture/RecordingLog.h"
#include "recording/notes/NoteRecording.h"
#include "recording/notes/RecordingBlockHost.h"
#include "recording/transcription/StandIn.h"
#include "recording/transcription/Transcription.h"
#include "recording/transcription/TranscriptionLog.h"
#include "recording/transcription/TranscriptionNoteSide.h"
#include "recording/transcripts/TranscriptNotes.h"
#include "recording/transcripts/TranscriptRig.h"
#include "recording/transcripts/TranscriptStatus.h"
#include "recording/transcripts/TranscriptText.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

namespace mirvo::test {

// The editor's recording side as the note's text sees it: each insertion is an edit of the open
// note, which reaches the file through its delayed save, and the box is a token and a phase.
class FakeBlockHost : public RecordingBlockHost
{
public:
    explicit FakeBlockHost(OpenNote &note)
        : m_note(note)
    { }

    std::optional<QString> box;
    QList<RecordingBoxPhase> phases;
    QStringList calls;
    int freezes = 0;

    std::optional<QString> recordingBoxToken() const override { return box; }
    bool revealRecordingBoxLine() override
    {
        calls << QStringLiteral("reveal");
        return true;
    }
    void insertReadyRecordingBlock(const QString &token) override
    {
        calls << QStringLiteral("ready");
        edit(m_note.editorText()
            + TranscriptText::placeholderLine(transcriptStatusText(TranscriptStatus::readyToRecord), token)
            + u'\n');
        box = token;
        phases << RecordingBoxPhase::ready();
    }
    void insertRecordingBlock(const QString &token, const QDateTime &startedAt) override
    {
        calls << QStringLiteral("block");
        edit(m_note.editorText() + recordingLines(token, startedAt) + u'\n');
    }
    void markRecordingBoxStarted(const QDateTime &startedAt) override
    {
        calls << QStringLiteral("started");
        const QString ready
            = TranscriptText::placeholderLine(transcriptStatusText(TranscriptStatus::readyToRecord), *box);
        QString text = m_note.editorText();
        text.replace(ready, recordingLines(*box, startedAt));
        edit(text);
        phases << RecordingBoxPhase::recording();
    }
    void setRecordingBoxPhase(const RecordingBoxPhase &phase) override { phases << phase; }
    void freezeRecordingBoxElapsed() override { ++freezes; }

private:
    static QString recordingLines(const QString &token, const QDateTime &startedAt)
    {
        return L("### Recording %@", startedAt.toString(QStringLiteral("HH:mm"))) + QStringLiteral("\n\n")
            + TranscriptText::placeholderLine(transcriptStatusText(TranscriptStatus::recording), token);
    }
    void edit(const QString &text) { m_note.noteEdited(text); }

    OpenNote &m_note;
};

// Speech to text that honours the helper's protocol.
inline QByteArray whisperStandIn()
{
    return "while [ $# -gt 0 ]; do case \"$1\" in -of) base=\"$2\"; shift;; esac; shift; done\n"
           "echo 'Guten Morgen.' > \"$base.txt\"\n"
           "echo '{\"transcription\":[{\"offsets\":{\"from\":0,\"to\":1500},\"text\":\"Guten Morgen.\"}]}'"
           " > \"$base.json\"\n";
}

// The whole recording road over a vault in a temporary HOME: the capture engine over the stand-in
// sound server (one microphone "USB Mic", system audio off unless a test turns it on), real note
// writes and transcription, a fake editor, and a question about missing transcription that
// answers what the test says.
struct NoteRecordingRig : TranscriptRig
{
    ScopedEnv pathEnv { "PATH",
        (home.filePath(QStringLiteral("libexec/mirvo")) + QStringLiteral(":/usr/bin:/bin")).toUtf8() };
    QTemporaryDir tmp;
    ScopedEnv tmpEnv { "TMPDIR", tmp.path().toUtf8() };
    FakeCaptureBackend backend;
    std::uint32_t mic = backend.add({ QStringLiteral("usb-mic"), QStringLiteral("USB Mic"), { 2 } });
    RecordingLog log;
    AudioRecorder recorder { backend, log };
    RecordingSlot slot;
    TranscriptionProgress progress { clock };
    TranscriptNotes notes { context };
    Transcription transcription { context, slot, progress, transcriptNoteSide(notes) };
    NoteRecording workflow { context, slot, recorder, transcription, notes };
    FakeBlockHost host { note };
    bool editorLive = true;
    NoteRecording::HintAnswer answer = NoteRecording::HintAnswer::recordAnyway;
    QList<Transcription::Gap> asked;
    int settingsShown = 0;

    NoteRecordingRig()
    {
        backend.setDefaultInput(mic);
        config.recordSystemAudio = false;
        // The watchdog's own notes would race the test's.
        recorder.setWatchdogTiming({ std::chrono::hours(1), std::chrono::hours(1) });
        transcription.setHelperTimeout(20000);
        workflow.setLogs(log, TranscriptionLog::shared());
        workflow.setHooks({
            .liveEditor = [this]() -> RecordingBlockHost * { return editorLive ? &host : nullptr; },
            .askWithoutTranscript =
                [this](Transcription::Gap gap) {
                    asked << gap;
                    return answer;
                },
            .showTranscriptionSettings = [this] { ++settingsShown; },
        });
    }
    ~NoteRecordingRig()
    {
        // A recording a test left running goes with its temporary file.
        recorder.stop();
    }

    void installHelper() { writeStandIn(home, QStringLiteral("whisper-cli"), whisperStandIn()); }
    void installModel() { home.write(QStringLiteral(".local/share/mirvo/models/ggml-base.bin"), "m"); }
    void installTranscription()
    {
        installHelper();
        installModel();
    }
    // A note in the vault, open in the editor.
    QString openNote(const QString &relative, const QByteArray &text = "# Notes\n")
    {
        const QString file = write(relative, text);
        note.open(file);
        return file;
    }
    // One second of tone on the microphone.
    bool speak()
    {
        return backend.feed(backend.capturing(), 50, 960, [](int stream, int, int k, int) {
            return stream == 0 ? 0.3f * ((k % 48) < 24 ? 1.f : -1.f) : 0.f;
        });
    }
    // The box road up to a running recording: the record command, then the box's start button.
    QString startWithBox()
    {
        workflow.startRecordingBlock();
        EXPECT_TRUE(host.box);
        const QString token = host.box.value_or(QString());
        workflow.startRecordingBox(token);
        return token;
    }
    QString noteText(const QString &file) const { return QString::fromUtf8(readFile(file)); }
    QString recordingLogText()
    {
        log.waitForPending();
        return QString::fromUtf8(readFile(RecordingLog::filePath()));
    }
    static QString transcriptionLogText()
    {
        return QString::fromUtf8(readFile(TranscriptionLog::filePath()));
    }
    // Recording files the engine left, where it writes them or in the temporary folder.
    QStringList temporaryRecordings() const
    {
        return QDir(AudioRecorder::captureFolder())
                   .entryList({ QStringLiteral("mirvo-aufnahme-*.m4a") }, QDir::Files)
            + QDir(tmp.path()).entryList({ QStringLiteral("mirvo-aufnahme-*.m4a") }, QDir::Files);
    }
};

} // namespace mirvo::test
