// Photographs the language model's settings on a real X server (run under Xvfb), in German, shown
// alone in a window: one catalogue model installed, another downloading from loopback, an own
// file chosen, a failure in the log and the line of a finished trial run.
// Writes OUT_DIR/settings-language-model.png and prints the picture's size.
//   mirvo_language_model_settings_shot OUT_DIR
#include "ShotSupport.h"
#include "core/config/Config.h"
#include "core/config/SettingsWorkingCopy.h"
#include "recording/language/LanguageModelLog.h"
#include "recording/models/LlamaModelStore.h"
#include "support/TestEnv.h"
#include "ui/settings/LanguageModelSections.h"
#include "ui/settings/ScriptedLanguageModel.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPushButton>
#include <QScrollArea>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

using namespace mirvo;

// Sets the scene from the outside in: a temporary home with dummy model files, a helper script and
// a saved configuration, then a loopback server that never finishes its answer. The download
// store, a scripted model and the shared log feed one settings widget, which reads them while the
// event loop is turned. The picture is taken once the download has reached its standstill and the
// trial run has ended. Status 2 means no output folder, 1 that no picture was found at the end.
int main(int argc, char **argv)
{
    const shot::GermanShotApp app(argc, argv);
    const auto &file = app.target();
    if (!file)
        return 2;
    const QString out = *file + QStringLiteral("/settings-language-model.png");

    test::TempHome home;
    const std::vector<LlamaModelStore::Model> &catalog = LlamaModelStore::catalog();
    // Four bytes stand for a whole model: this one under the first catalogue entry's file name,
    // the next under a name of its own that is chosen below.
    home.write(QStringLiteral(".local/share/mirvo/models/") + catalog.front().file, "GGUF");
    home.write(QStringLiteral(".local/share/mirvo/models/mistral-7b-instruct-v0.3.Q4_K_M.gguf"), "GGUF");
    const QString helper = home.write(QStringLiteral("libexec/mirvo/llama-server"), "#!/bin/sh\n");
    // setPermissions replaces the whole set, so reading and writing are named again beside the
    // right to execute.
    QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Config saved;
    saved.vaultPath = home.filePath(QStringLiteral("Vault"));
    (void)saved.save();

    // Announces 1000 bytes and sends 420 of them: the second model stands at 42 %.
    QTcpServer server;
    // Without a port the system picks a free one, which serverPort() supplies for the address
    // below.
    server.listen(QHostAddress::LocalHost);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        // One signal can stand for several waiting connections, so they are taken until none is
        // left.
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                // The socket stays open after the 420 bytes, so the transfer hangs instead of
                // ending short.
                if (socket->readAll().contains("\r\n\r\n"))
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(420, 'g'));
            });
        }
    });
    LlamaModelStore store;
    store.setLoopbackHttpAllowed(true);
    // A copy, so the shared catalogue stays as it is. The file name is kept, because progress and
    // cancelling are looked up by it.
    LlamaModelStore::Model downloading = catalog.at(1);
    downloading.url = QStringLiteral("http://127.0.0.1:%1/model.gguf").arg(server.serverPort());
    // The entry's own size and checksum cannot fit the 1000 bytes announced here, so both are
    // emptied.
    downloading.bytes = 0;
    downloading.sha256.clear();

    SettingsWorkingCopy copy;
    copy.lmEnabled = true;
    // The same name as the second file written above, so the chosen model exists on disk.
    copy.lmModel = QStringLiteral("mistral-7b-instruct-v0.3.Q4_K_M.gguf");
    test::ScriptedLanguageModel model;
    model.answer
        = { LanguageModelReply { QStringLiteral("Herr Lorvek verschickt die Unterlagen zur neuen Preisliste "
                                                "bis Freitag an alle Teilnehmer."),
                23, 1.84 },
              {} };
    // Recorded before the widget is built, so the failure is already in the log when the widget
    // first reads it.
    LanguageModelLog::shared().record(QStringLiteral("Runtime"),
        QStringLiteral(
            "llama-server terminated unexpectedly (status 134) — the next request restarts it once"),
        QStringLiteral("Server output: ") + LanguageModelLog::serverLogPath());

    QScrollArea window;
    window.setWidgetResizable(true);
    auto *sections = new LanguageModelSections(copy, model, store, LanguageModelLog::shared());
    sections->setHelperLookup([helper] { return helper; });
    sections->setContentsMargins(20, 20, 20, 20);
    // The scroll area takes ownership of the sections. The store, copy and model were declared
    // earlier and so outlive both.
    window.setWidget(sections);
    store.download(downloading);
    shot::showAtOrigin(window, QSize(620, 720));
    // 420 of 1000 is 0.42, reached with the last byte that is sent; a higher bound would never be
    // met.
    shot::turnUntil([&] { return store.progress().value(downloading.file) >= 0.42; }, 5000);
    sections->probeButton()->click();
    shot::turnUntil([&] { return !sections->probeRunning(); }, 5000);
    shot::shootInside(window, out);
    // The server will never send the rest, so the download is ended by hand and its entry awaited
    // before the locals go.
    store.cancel(downloading.file);
    shot::turnUntil([&] { return store.progress().isEmpty(); }, 5000);
    return QFile::exists(out) ? 0 : 1;
}
