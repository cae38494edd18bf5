// The settings window over a state in a temporary HOME: Save hands the edited copy to the state,
// which writes the configuration file with defaults left out; Cancel writes nothing; the main menu's
// "Settings…" opens the one window, and asking again raises it at the pane asked for.
#include "../UiRig.h"
#include "../recording/ToneCapture.h"

#include "core/appstate/OpenNote.h"
#include "core/config/Config.h"
#include "ui/recording/RecordingServices.h"
#include "ui/settings/DiarizationModelsSection.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/settings/ToggleSwitch.h"
#include "ui/settings/TranscriptionSettingsPane.h"
#include "ui/shell/AppActions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

TranscriptionSettingsPane *transcriptionPane(const SettingsWindow &window)
{
    return qobject_cast<TranscriptionSettingsPane *>(window.pane(SettingsWindow::transcription));
}

// Closes what a test left open, so that the next one starts without a window.
struct WindowGuard
{
    ~WindowGuard()
    {
        if (SettingsWindow *window = SettingsWindow::current())
            delete window;
    }
};

TEST(SettingsWindow, SaveWritesTheEditedKeysWithDefaultsLeftOut)
{
    test::UiRig rig;
    WindowGuard guard;
    Config start = rig.config();
    start.transcriptionKeepAudio = false;
    start.transcriptionPrompt = QStringLiteral("Quorvel");
    start.developerMenu = true;
    AppState &state = rig.start(start);
    SettingsWindow *window = SettingsWindow::open(state, SettingsWindow::transcription);
    TranscriptionSettingsPane &pane = *transcriptionPane(*window);
    EXPECT_FALSE(pane.keepAudioSwitch()->isChecked());
    EXPECT_EQ(pane.promptEdit()->toPlainText(), "Quorvel");

    pane.languageBox()->setCurrentIndex(pane.languageBox()->findData("en"));
    pane.keepAudioSwitch()->click();
    pane.systemAudioSwitch()->click();
    pane.promptEdit()->setPlainText(QStringLiteral("  \n\t "));
    pane.diarizationSection()->enabledSwitch()->click();
    window->saveButton()->click();

    const std::optional<Config> saved = Config::read();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->transcriptionLanguage, QStringLiteral("en"));
    EXPECT_EQ(saved->transcriptionKeepAudio, std::nullopt);
    EXPECT_EQ(saved->recordSystemAudio, false);
    EXPECT_EQ(saved->transcriptionPrompt, std::nullopt);
    EXPECT_EQ(saved->diarizationEnabled, false);
    EXPECT_EQ(saved->transcriptionModel, std::nullopt);
    EXPECT_EQ(saved->developerMenu, true);
    EXPECT_EQ(state.config(), *saved);
    EXPECT_TRUE(test::waitFor([] { return SettingsWindow::current() == nullptr; }));
}

TEST(SettingsWindow, CancelWritesNothing)
{
    test::UiRig rig;
    WindowGuard guard;
    AppState &state = rig.start();
    const QByteArray before = QFile::exists(Config::path()) ? test::readFile(Config::path()) : QByteArray();
    const Config config = state.config();
    SettingsWindow *window = SettingsWindow::open(state);
    transcriptionPane(*window)->systemAudioSwitch()->click();
    transcriptionPane(*window)->promptEdit()->setPlainText(QStringLiteral("Ada"));
    window->cancelButton()->click();
    EXPECT_TRUE(test::waitFor([] { return SettingsWindow::current() == nullptr; }));
    EXPECT_EQ(QFile::exists(Config::path()) ? test::readFile(Config::path()) : QByteArray(), before);
    EXPECT_EQ(state.config(), config);

    // Opened again, the window starts from the configuration, not from the edits thrown away.
    window = SettingsWindow::open(state);
    EXPECT_TRUE(transcriptionPane(*window)->systemAudioSwitch()->isChecked());
    EXPECT_EQ(transcriptionPane(*window)->promptEdit()->toPlainText(), QString());
}

TEST(SettingsWindow, TheMenuOpensOneWindowAndTheRecordingHintItsTranscriptionPane)
{
    test::UiRig rig;
    WindowGuard guard;
    AppState &state = rig.start();
    AppActions actions;
    actions.setState(&state);
    QAction *settings = actions.action(AppActions::Id::settings);
    EXPECT_TRUE(settings->isEnabled());
    EXPECT_EQ(settings->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));

    settings->trigger();
    SettingsWindow *window = SettingsWindow::current();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    QStringList panes;
    for (int i = 0; i < window->paneList()->count(); ++i)
        panes << window->paneList()->item(i)->text();
    EXPECT_EQ(panes,
        QStringList({ "Storage", "Calendar", "Notes", "Transcription", "AI Connection", "Lab", "About" }));
    EXPECT_EQ(window->currentPane(), SettingsWindow::storage);

    window->paneList()->setCurrentRow(5);
    EXPECT_EQ(window->currentPane(), SettingsWindow::lab);
    settings->trigger();
    EXPECT_EQ(SettingsWindow::current(), window);
    EXPECT_EQ(window->currentPane(), SettingsWindow::lab);
    EXPECT_EQ(SettingsWindow::open(state, SettingsWindow::transcription), window);
    EXPECT_EQ(window->currentPane(), SettingsWindow::transcription);
}

TEST(SettingsWindow, TheRecordingHintsDownloadOpensTheTranscriptionPane)
{
    test::UiRig rig;
    WindowGuard guard;
    // The helper is there, no model is: recording asks first and offers the download.
    const QString helper = rig.home.write("bin/whisper-cli", "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(helper, QFile::permissions(helper) | QFile::ExeOwner);
    test::ScopedEnv path { "PATH", rig.home.filePath("bin").toUtf8() };
    const QString note = rig.put("Meeting.md", "# Meeting\n");
    AppState &state = rig.start();
    auto *road = new RecordingServices(state, std::make_unique<test::ToneCapture>());
    state.note().open(note);

    QString asked;
    QTimer::singleShot(0, &state, [&asked] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(top);
            if (!box || box->objectName() != "transcriptHint")
                continue;
            for (QAbstractButton *button : box->buttons()) {
                asked += button->text() + u'|';
                if (button->text() == "Download model…")
                    button->click();
            }
        }
    });
    road->noteRecording().toggleRecording();

    EXPECT_TRUE(asked.contains("Download model…")) << asked.toStdString();
    EXPECT_FALSE(state.recordingNote().has_value());
    ASSERT_TRUE(SettingsWindow::current());
    EXPECT_EQ(SettingsWindow::current()->currentPane(), SettingsWindow::transcription);
}

} // namespace
