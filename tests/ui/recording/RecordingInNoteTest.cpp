// A recording from a note in the window, end to end: the microphone emoji typed alone on a line
// puts the recording box into the note, its start button records a tone from a pipe source on a
// PulseAudio daemon of the test's own, its stop button files the .m4a beside the note and hands it
// to the speech-to-text stand-in, whose text ends up in the note's transcript.
#include "../UiRig.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "platform/audio/PulseBackend.h"
#include "recording/capture/AudioRecorder.h"
#include "recording/notes/WorkJournal.h"
#include "recording/transcription/StandIn.h"
#include "recording/transcription/Transcription.h"
#include "recording/transcripts/TranscriptStatus.h"
#include "recording/transcripts/TranscriptText.h"
#include "support/AacTone.h"
#include "support/PipeFeeder.h"
#include "support/PulseDaemon.h"
#include "support/Tones.h"
#include "ui/editor/view/CheckboxTextView.h"
#include "ui/recording/RecordToolbarItem.h"
#include "ui/recording/RecordingBoxView.h"
#include "ui/recording/RecordingServices.h"
#include "ui/shell/MainView.h"
#include "ui/shell/RecordingPortsOf.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>

using namespace mirvo;

namespace {

constexpr int kRate = 48000;

QAbstractButton *boxButton(RecordingBoxView &box, const char *symbol)
{
    return box.findChild<QAbstractButton *>(QString::fromLatin1(symbol));
}

// "Meeting.md" open in the window's editor with the recording box on its last line, typed as the
// microphone emoji alone on a line. The sound server is a PulseAudio daemon of the test's own whose
// default source is a pipe fed with a tone; the speech-to-text helper is a stand-in the test writes.
class RecordingInNote : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!test::PulseDaemon::installed())
            GTEST_SKIP() << "pulseaudio is not installed (scripts/install-deps installs it)";
        m_daemon.emplace();
        ASSERT_TRUE(m_daemon->error().isEmpty()) << m_daemon->error().toStdString();
        m_micModule = m_daemon->loadPipeSource("mic", kRate, 1);
        ASSERT_TRUE(m_micModule);
        ASSERT_TRUE(m_daemon->setDefaultSource("mic"));
        m_feeder.emplace(m_daemon->pipePath("mic"), test::sine(440, kRate, 1, 30.0, 0.5f), kRate, 1);
        ASSERT_TRUE(m_feeder->opened());
    }

    // Starts the window's state with the helper's script and puts the box into the note.
    void openWithBox(const char *whisperScript)
    {
        test::writeStandIn(m_rig.home, "whisper-cli", whisperScript);
        m_rig.home.write(".local/share/mirvo/models/ggml-base.bin", "m");
        m_path.emplace("PATH", (m_rig.home.filePath("libexec/mirvo") + ":/usr/bin:/bin").toUtf8());
        m_note = m_rig.put("Meeting.md", "# Meeting\n\n");
        Config config = m_rig.config();
        config.recordSystemAudio = false;
        config.diarizationEnabled = false;
        m_state = &m_rig.start(config);
        m_road = makeRecordingServices(*m_state, std::make_unique<PulseBackend>());
        m_view = std::make_unique<MainView>(*m_state, m_road);
        m_view->resize(1200, 800);
        m_view->show();
        m_state->note().open(m_note);
        m_editor = m_view->findChild<CheckboxTextView *>();
        ASSERT_TRUE(m_editor);
        ASSERT_TRUE(test::waitFor([&] { return m_editor->currentText().startsWith("# Meeting"); }));
        m_editor->setFocus();
        QTest::keyClick(m_editor, Qt::Key_End, Qt::ControlModifier);
        QInputMethodEvent emoji;
        emoji.setCommitString(QString::fromUtf8("\U0001F399"));
        QCoreApplication::sendEvent(m_editor, &emoji);
        m_box = m_editor->findChild<RecordingBoxView *>();
        ASSERT_TRUE(m_box);
    }

    test::UiRig m_rig;
    std::optional<test::PulseDaemon> m_daemon;
    std::optional<test::PipeFeeder> m_feeder;
    std::optional<int> m_micModule;
    std::optional<test::ScopedEnv> m_path;
    QString m_note;
    AppState *m_state = nullptr;
    RecordingServices *m_road = nullptr;
    std::unique_ptr<MainView> m_view;
    CheckboxTextView *m_editor = nullptr;
    RecordingBoxView *m_box = nullptr;
};

TEST_F(RecordingInNote, MicrophoneEmojiRecordsAndTheTranscriptLandsInTheNote)
{
    ASSERT_NO_FATAL_FAILURE(openWithBox(
        "while [ $# -gt 0 ]; do case \"$1\" in -of) base=\"$2\"; shift;; esac; shift; done\n"
        "echo 'progress = 50%' >&2\n"
        "echo 'Guten Morgen. Hallo Anna.' > \"$base.txt\"\n"
        "echo '{\"transcription\":[{\"offsets\":{\"from\":0,\"to\":1500},\"text\":\"Guten Morgen.\"},"
        "{\"offsets\":{\"from\":1500,\"to\":3000},\"text\":\"Hallo Anna.\"}]}' > \"$base.json\"\n"));
    ASSERT_TRUE(m_editor->currentText().contains("{{transcript:"));

    boxButton(*m_box, "mic.fill")->click();
    ASSERT_TRUE(m_state->recordingNote().has_value()) << m_state->status().text().toStdString();
    EXPECT_EQ(*m_state->recordingNote(), m_note);
    ASSERT_TRUE(test::waitFor([&] { return m_road->recorder().frames() >= kRate * 2; }, 20000));
    boxButton(*m_box, "stop.fill")->click();
    EXPECT_FALSE(m_state->recordingNote().has_value());

    const QString audio = QFileInfo(m_note).path() + "/Meeting.m4a";
    EXPECT_TRUE(QFileInfo::exists(audio)) << m_state->status().text().toStdString();
    ASSERT_TRUE(test::waitFor(
        [&] { return QString::fromUtf8(test::readFile(m_note)).contains("Guten Morgen."); }, 30000))
        << test::readFile(m_note).toStdString();
    const QString text = QString::fromUtf8(test::readFile(m_note));
    EXPECT_TRUE(text.startsWith("# Meeting\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Meeting.m4a")) << text.toStdString();
    // The placeholder gave way to the transcript, and with it the box.
    EXPECT_FALSE(text.contains("{{transcript:") && text.contains(QString::fromUtf8("Recording …")));
    ASSERT_TRUE(test::waitFor([&] { return m_editor->currentText().contains("Guten Morgen."); }));
    EXPECT_TRUE(
        test::waitFor([&] { return !m_editor->findChild<RecordingBoxView *>() || m_box->isHidden(); }));
}

// The microphone goes away in the middle of a recording: the box's meter falls silent instead of
// standing at the last loud level, and its clock and the toolbar's show the same recorded length
// in the same form, however long the recording has run since.
TEST_F(RecordingInNote, AnInputThatGoesAwaySilencesTheMeterAndBothClocksAgree)
{
    ASSERT_NO_FATAL_FAILURE(openWithBox("exit 0\n"));
    auto *toolbar = m_view->findChild<RecordToolbarItem *>();
    ASSERT_TRUE(toolbar);
    boxButton(*m_box, "mic.fill")->click();
    ASSERT_TRUE(m_state->recordingNote().has_value()) << m_state->status().text().toStdString();
    ASSERT_TRUE(test::waitFor([&] { return m_road->recorder().frames() >= kRate; }, 20000));
    ASSERT_TRUE(test::waitFor([&] { return m_box->levels().back() > 0.1f; }));

    ASSERT_TRUE(m_daemon->unload(*m_micModule));
    EXPECT_TRUE(test::waitFor([&] { return m_box->levels().back() == 0.0f; }, 10000))
        << "the meter stands at " << m_box->levels().back();

    // Once the time since the start is well past what was recorded, both clocks still show what
    // was recorded.
    const QDateTime startedAt = *m_state->recordingSlot().recordingStartedAt();
    ASSERT_TRUE(test::waitFor(
        [&] { return startedAt.msecsTo(QDateTime::currentDateTime()) > 1000 * m_box->elapsed() + 2500; },
        20000));
    const QString recorded = RecordingBoxView::timeString(m_road->recorder().elapsedSeconds());
    EXPECT_TRUE(test::waitFor([&] {
        return toolbar->text() == recorded && RecordingBoxView::timeString(m_box->elapsed()) == recorded;
    })) << toolbar->text().toStdString()
        << " in the toolbar, " << recorded.toStdString() << " recorded";
    boxButton(*m_box, "stop.fill")->click();
}

// The status a note's placeholder line of any token says; empty without one.
QString placeholderStatus(const QString &text)
{
    const qsizetype tag = text.indexOf("{{transcript:");
    if (tag < 0)
        return {};
    const qsizetype open = text.lastIndexOf(u'_', tag);
    return text.mid(open + 1, tag - open - 2);
}

// The speech-to-text helper fails after a recording made in the box: the box says what the note's
// placeholder says, not that the transcription still runs.
TEST_F(RecordingInNote, AFailedTranscriptionShowsInTheBoxAsInTheNote)
{
    ASSERT_NO_FATAL_FAILURE(openWithBox("echo 'error: the model file is damaged' >&2\nexit 3\n"));
    boxButton(*m_box, "mic.fill")->click();
    ASSERT_TRUE(test::waitFor([&] { return m_road->recorder().frames() >= kRate; }, 20000));
    boxButton(*m_box, "stop.fill")->click();

    ASSERT_TRUE(test::waitFor(
        [&] { return placeholderStatus(QString::fromUtf8(test::readFile(m_note))).contains("failed"); },
        30000))
        << test::readFile(m_note).toStdString();
    const QString said = placeholderStatus(QString::fromUtf8(test::readFile(m_note)));
    EXPECT_TRUE(said.contains("the model file is damaged")) << said.toStdString();
    EXPECT_TRUE(test::waitFor([&] { return m_box->phase() == RecordingBoxPhase::working(said); }))
        << m_box->phase().text.toStdString();
}

// Quitting while the speech-to-text helper transcribes a note's recording: the helper ends, its
// converted audio is removed, and the note's placeholder says the transcription was interrupted.
TEST(TranscriptionInNote, QuittingDuringATranscriptionEndsTheHelperAndSaysSoInTheNote)
{
    test::UiRig rig;
    test::ScopedEnv tmp { "TMPDIR", rig.home.filePath("tmp").toUtf8() };
    QDir().mkpath(rig.home.filePath("tmp"));
    test::writeStandIn(rig.home, "whisper-cli",
        "echo $$ > \"$HOME/whisper.pid.part\"; mv \"$HOME/whisper.pid.part\" \"$HOME/whisper.pid\"\n"
        "exec sleep 600\n");
    rig.home.write(".local/share/mirvo/models/ggml-base.bin", "m");
    test::ScopedEnv path { "PATH", (rig.home.filePath("libexec/mirvo") + ":/usr/bin:/bin").toUtf8() };
    const QString token = QStringLiteral("1765900000000");
    const QString note = rig.put("Meeting.md",
        ("# Meeting\n\n"
            + TranscriptText::placeholderLine(
                transcriptStatusText(TranscriptStatus::transcriptionRunning), token)
            + "\n")
            .toUtf8());
    const QString audio = rig.vault + "/Meeting.m4a";
    ASSERT_TRUE(test::writeAacTone(audio, 1.0));
    Config config = rig.config();
    config.diarizationEnabled = false;
    AppState &state = rig.start(config);
    auto *road = makeRecordingServices(state, std::make_unique<PulseBackend>());
    ASSERT_TRUE(road->transcription().transcribeRecording(audio, note, token, std::nullopt, false));
    const QString pidFile = rig.home.filePath("whisper.pid");
    ASSERT_TRUE(test::waitFor([&] { return QFileInfo::exists(pidFile); }, 20000));
    const pid_t helper = pid_t(test::readFile(pidFile).trimmed().toInt());
    ASSERT_FALSE(QDir(rig.home.filePath("tmp")).entryList(QDir::Files).isEmpty());

    // The program's own way out: its loop ends and the application says it is about to quit.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();

    const bool helperEnded = test::waitFor([&] { return ::kill(helper, 0) != 0; }, 5000);
    if (!helperEnded)
        ::kill(helper, SIGKILL);
    EXPECT_TRUE(helperEnded) << "whisper-cli outlived the quit";
    EXPECT_EQ(QDir(rig.home.filePath("tmp")).entryList(QDir::Files), QStringList());
    EXPECT_EQ(QString::fromUtf8(test::readFile(note)),
        "# Meeting\n\n"
            + TranscriptText::placeholderLine(
                transcriptStatusText(TranscriptStatus::transcriptionInterrupted), token)
            + "\n");
    EXPECT_EQ(QDir(WorkJournal::folder()).entryList(QDir::Files), QStringList());
}

} // namespace
