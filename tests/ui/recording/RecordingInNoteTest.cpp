// A recording from a note in the window, end to end: the microphone emoji typed alone on a line
// puts the recording box into the note, its start button records a tone from a pipe source on a
// PulseAudio daemon of the test's own, its stop button files the .m4a beside the note and hands it
// to the speech-to-text stand-in, whose text ends up in the note's transcript.
#include "../UiRig.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "platform/audio/PulseBackend.h"
#include "recording/capture/AudioRecorder.h"
#include "recording/transcription/StandIn.h"
#include "support/PipeFeeder.h"
#include "support/PulseDaemon.h"
#include "support/Tones.h"
#include "ui/editor/view/CheckboxTextView.h"
#include "ui/recording/RecordingBoxView.h"
#include "ui/recording/RecordingServices.h"
#include "ui/shell/MainView.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

constexpr int kRate = 48000;

QAbstractButton *boxButton(RecordingBoxView &box, const char *symbol)
{
    return box.findChild<QAbstractButton *>(QString::fromLatin1(symbol));
}

TEST(RecordingInNote, MicrophoneEmojiRecordsAndTheTranscriptLandsInTheNote)
{
    test::UiRig rig;
    MIRVO_START_PULSE_DAEMON(daemon);
    ASSERT_TRUE(daemon.loadPipeSource("mic", kRate, 1));
    ASSERT_TRUE(daemon.setDefaultSource("mic"));
    test::PipeFeeder feeder(daemon.pipePath("mic"), test::sine(440, kRate, 1, 30.0, 0.5f), kRate, 1);
    ASSERT_TRUE(feeder.opened());
    test::writeStandIn(rig.home, "whisper-cli",
        "while [ $# -gt 0 ]; do case \"$1\" in -of) base=\"$2\"; shift;; esac; shift; done\n"
        "echo 'progress = 50%' >&2\n"
        "echo 'Guten Morgen. Hallo Anna.' > \"$base.txt\"\n"
        "echo '{\"transcription\":[{\"offsets\":{\"from\":0,\"to\":1500},\"text\":\"Guten Morgen.\"},"
        "{\"offsets\":{\"from\":1500,\"to\":3000},\"text\":\"Hallo Anna.\"}]}' > \"$base.json\"\n");
    rig.home.write(".local/share/mirvo/models/ggml-base.bin", "m");
    test::ScopedEnv path { "PATH", (rig.home.filePath("libexec/mirvo") + ":/usr/bin:/bin").toUtf8() };
    const QString note = rig.put("Meeting.md", "# Meeting\n\n");

    Config config = rig.config();
    config.recordSystemAudio = false;
    config.diarizationEnabled = false;
    AppState &state = rig.start(config);
    auto *road = new RecordingServices(state, std::make_unique<PulseBackend>());
    MainView view(state);
    view.resize(1200, 800);
    view.show();
    state.note().open(note);
    auto *editor = view.findChild<CheckboxTextView *>();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(test::waitFor([&] { return editor->currentText().startsWith("# Meeting"); }));
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);

    QInputMethodEvent emoji;
    emoji.setCommitString(QString::fromUtf8("\U0001F399"));
    QCoreApplication::sendEvent(editor, &emoji);
    auto *box = editor->findChild<RecordingBoxView *>();
    ASSERT_TRUE(box);
    ASSERT_TRUE(editor->currentText().contains("{{transcript:"));

    boxButton(*box, "mic.fill")->click();
    ASSERT_TRUE(state.recordingNote().has_value()) << state.status().text().toStdString();
    EXPECT_EQ(*state.recordingNote(), note);
    ASSERT_TRUE(test::waitFor([&] { return road->recorder().frames() >= kRate * 2; }, 20000));
    boxButton(*box, "stop.fill")->click();
    EXPECT_FALSE(state.recordingNote().has_value());

    const QString audio = QFileInfo(note).path() + "/Meeting.m4a";
    EXPECT_TRUE(QFileInfo::exists(audio)) << state.status().text().toStdString();
    ASSERT_TRUE(test::waitFor(
        [&] { return QString::fromUtf8(test::readFile(note)).contains("Guten Morgen."); }, 30000))
        << test::readFile(note).toStdString();
    const QString text = QString::fromUtf8(test::readFile(note));
    EXPECT_TRUE(text.startsWith("# Meeting\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Meeting.m4a")) << text.toStdString();
    // The placeholder gave way to the transcript, and with it the box.
    EXPECT_FALSE(text.contains("{{transcript:") && text.contains(QString::fromUtf8("Recording …")));
    ASSERT_TRUE(test::waitFor([&] { return editor->currentText().contains("Guten Morgen."); }));
    EXPECT_TRUE(test::waitFor([&] { return !editor->findChild<RecordingBoxView *>() || box->isHidden(); }));
}

} // namespace
