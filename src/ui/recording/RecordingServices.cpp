#include "ui/recording/RecordingServices.h"

#include "core/appstate/EditorView.h"
#include "core/appstate/RecordingSlot.h"
#include "platform/audio/CaptureBackend.h"
#include "recording/capture/AudioInputStore.h"
#include "recording/capture/AudioRecorder.h"
#include "recording/language/LocalLanguageModel.h"
#include "recording/minutes/MeetingMinutes.h"
#include "recording/notes/InterruptedWork.h"
#include "recording/notes/NoteRecording.h"
#include "recording/notes/RecordingBlockHost.h"
#include "recording/notes/TranscriptHintText.h"
#include "recording/transcription/Transcription.h"
#include "recording/transcription/TranscriptionNoteSide.h"
#include "recording/transcripts/TranscriptNotes.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

namespace mirvo {

RecordingServices::RecordingServices(const Parts &parts, std::unique_ptr<CaptureBackend> backend,
    QObject *parent, LanguageModelClient *languageModel)
    : QObject(parent)
    , m_backend(std::move(backend))
{
    m_recorder = std::make_unique<AudioRecorder>(*m_backend);
    // What the engine must tell during a recording becomes the state's notice.
    m_recorder->setOnLiveIssue(parts.slot.onLiveIssue());
    m_notes = std::make_unique<TranscriptNotes>(parts.context);
    m_minutes = std::make_unique<MeetingMinutes>(
        parts.context, parts.slot, *m_notes, languageModel ? *languageModel : LocalLanguageModel::shared());
    MeetingMinutes *minutes = m_minutes.get();
    // The minutes start once the transcript's write has returned and its status is shown.
    m_notes->setHooks({ .generateProtocolAfterTranscript = [minutes](const QString &note) {
        QMetaObject::invokeMethod(
            minutes, [minutes, note] { minutes->generateProtocolAfterTranscript(note); },
            Qt::QueuedConnection);
    } });
    m_transcription = std::make_unique<Transcription>(
        parts.context, parts.slot, parts.progress, transcriptNoteSide(*m_notes));
    m_noteRecording
        = std::make_unique<NoteRecording>(parts.context, parts.slot, *m_recorder, *m_transcription, *m_notes);
    NoteRecording::Hooks hooks;
    // The editor text view carries the recording side of the live editor.
    hooks.liveEditor = [&editor = parts.activeEditor]() -> RecordingBlockHost * {
        return dynamic_cast<RecordingBlockHost *>(editor.get());
    };
    hooks.askWithoutTranscript = [](Transcription::Gap gap) { return askWithoutTranscript(gap, true); };
    hooks.showTranscriptionSettings = [this] {
        if (m_showTranscriptionSettings)
            m_showTranscriptionSettings();
    };
    m_noteRecording->setHooks(std::move(hooks));
    // What the program's last run left unfinished is said in its notes, and on the status line.
    InterruptedWork::settle(parts.context, *m_notes);
    // Quitting ends the running transcriptions' helpers and says so in their notes, while the
    // notes can still be written.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { m_transcription->endRuns(); });
}

NoteRecording::HintAnswer RecordingServices::askWithoutTranscript(Transcription::Gap gap, bool offerDownload)
{
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("transcriptHint"));
    box.setIcon(QMessageBox::Information);
    box.setText(TranscriptHintText::message());
    box.setInformativeText(TranscriptHintText::detail(gap));
    QPushButton *record = box.addButton(TranscriptHintText::recordAnyway(), QMessageBox::AcceptRole);
    QPushButton *download = nullptr;
    if (offerDownload && gap == Transcription::Gap::ModelMissing)
        download = box.addButton(TranscriptHintText::downloadModel(), QMessageBox::ActionRole);
    box.addButton(TranscriptHintText::cancel(), QMessageBox::RejectRole);
    box.setDefaultButton(record);
    auto *dontAsk = new QCheckBox(TranscriptHintText::dontAskAgain(), &box);
    box.setCheckBox(dontAsk);
    box.exec();
    if (box.clickedButton() == record)
        return dontAsk->isChecked() ? NoteRecording::HintAnswer::recordAnywayAndDontAskAgain
                                    : NoteRecording::HintAnswer::recordAnyway;
    if (download && box.clickedButton() == download)
        return NoteRecording::HintAnswer::downloadModel;
    return NoteRecording::HintAnswer::cancel;
}

RecordingServices::~RecordingServices()
{
    // The workflow lets go of the state's slot before the engine it drives goes.
    m_noteRecording.reset();
    m_transcription.reset();
}

AudioInputStore &RecordingServices::inputs()
{
    if (!m_inputs)
        m_inputs = std::make_unique<AudioInputStore>(*m_backend);
    return *m_inputs;
}

} // namespace mirvo
