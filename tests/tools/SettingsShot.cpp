// Photographs the settings window's transcription pane on a real X server (run under Xvfb), in
// German, over a temporary models folder: one speech model installed and chosen, a file of the
// user's own, a download stopped half way (served from loopback), the speech helper on PATH and
// the speaker helper missing. First the model rows, then the pane scrolled to speaker
// identification.
// Writes OUT_DIR/settings-transcription.png and OUT_DIR/settings-speakers.png and prints their sizes.
//   mirvo_settings_shot OUT_DIR
#include "ShotState.h"
#include "recording/models/DiarizationModelStore.h"
#include "recording/models/ModelServer.h"
#include "recording/models/WhisperModelStore.h"
#include "support/TestEnv.h"
#include "ui/settings/DiarizationModelsSection.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/settings/TranscriptionSettingsPane.h"
#include "ui/shell/SettingsPortsOf.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdio>

using namespace mirvo;

int main(int argc, char **argv)
{
    const shot::GermanShotApp app(argc, argv);
    const auto &folder = app.target();
    if (!folder)
        return 2;

    test::TempHome home;
    const QString bin = home.filePath("bin");
    test::ScopedEnv path("PATH", bin.toUtf8());
    const QString whisper = home.write("bin/whisper-cli", "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(whisper, QFile::permissions(whisper) | QFile::ExeOwner);
    for (const char *file : { "ggml-large-v3-turbo-q5_0.bin", "ggml-meeting-de.bin",
             "sherpa-onnx-pyannote-segmentation-3-0.onnx", "voices-team.onnx" })
        home.write(QStringLiteral(".local/share/mirvo/models/") + file, "model");
    const QString vault = home.filePath("Vault");
    test::writeFile(vault + "/Start.md", "# Start\n");
    shot::ShotState shotState(vault);
    Config config = shotState.state().config();
    config.transcriptionModel = QStringLiteral("ggml-large-v3-turbo-q5_0.bin");
    config.transcriptionPrompt = QStringLiteral("Mirvo, Quorvel, Ada Brandt");
    shotState.state().setConfig(config);

    // Half of each file, then silence: both downloads stay at one half.
    test::ModelServer server;
    server.answer("/ggml-large-v3-turbo-q8_0.bin",
        { 200, QByteArray(64 * 1024, 'm'), test::ModelServer::Delivery::stalled, {} });
    server.answer(
        "/titanet.onnx", { 200, QByteArray(64 * 1024, 'e'), test::ModelServer::Delivery::stalled, {} });
    WhisperModelStore &speech = WhisperModelStore::shared();
    speech.setLoopbackHttpAllowed(true);
    speech.setBaseAddress(server.url(QStringLiteral("/")));
    DiarizationModelStore &speakers = DiarizationModelStore::shared();
    speakers.setLoopbackHttpAllowed(true);

    SettingsWindow *window
        = SettingsWindow::open(settingsPortsOf(shotState.state()), SettingsWindow::transcription);
    window->setWindowTitle(QStringLiteral("Mirvo"));
    shot::showAtOrigin(*window, window->size());
    speech.download(WhisperModelStore::catalog().at(1));
    DiarizationModelStore::Model embedding = DiarizationModelStore::catalog().at(1);
    embedding.url = server.url(QStringLiteral("/titanet.onnx"));
    embedding.bytes = 0;
    embedding.sha256.clear();
    speakers.download(embedding);
    shot::turnUntil(
        [&] {
            return speech.progress().value(QStringLiteral("ggml-large-v3-turbo-q8_0.bin")) >= 0.5
                && speakers.progress().value(embedding.file) >= 0.5;
        },
        10000);
    shot::settle(1500);
    const QString first = shot::shootNow(*window, *folder + QStringLiteral("/settings-transcription.png"));

    auto *pane = qobject_cast<TranscriptionSettingsPane *>(window->pane(SettingsWindow::transcription));
    pane->scrollArea()->verticalScrollBar()->setValue(pane->diarizationSection()->y() - 12);
    shot::settle(1000);
    const QString second = shot::shootNow(*window, *folder + QStringLiteral("/settings-speakers.png"));
    std::printf("%s %s\n", qPrintable(first), qPrintable(second));
    speech.cancel(QStringLiteral("ggml-large-v3-turbo-q8_0.bin"));
    speakers.cancel(embedding.file);
    delete window;
    return first.isEmpty() || second.isEmpty() ? 1 : 0;
}
