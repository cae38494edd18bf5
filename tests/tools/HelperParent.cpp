// A stand-in for the program as the parent of its helpers, for the tests that kill it with
// SIGKILL. It starts what the program starts, the way the program starts it, prints "ready" once
// that is under way and then waits to be killed. Modes:
//   runner <program> [arguments…]    the helper on a pool worker, as a transcription runs it
//   llama <program> <model>          `llama-server` through LlamaServer on the main thread; prints
//                                    "pid <n>" once the helper answers
//   journal <recording|transcription> <note> <token> [capture]
//                                    a piece of work noted in the work journal, held until death
//   record <note> <token> <seconds>  a recording for the note's placeholder, noted in the journal
//                                    as the program notes it, from a stand-in microphone; prints
//                                    "ready" once that many seconds of it are on disk

#include "FakeCaptureBackend.h"
#include "recording/capture/AudioRecorder.h"
#include "recording/language/LlamaServer.h"
#include "recording/notes/WorkJournal.h"
#include "recording/transcription/HelperRunner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QThreadPool>

#include <cstdio>

using namespace mirvo;

namespace {

void say(const QByteArray &line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 2 && args[0] == QLatin1String("runner")) {
        QThreadPool::globalInstance()->start(
            [program = args[1], rest = args.mid(2)] { HelperRunner::capture(program, rest); });
        say("ready");
        return app.exec();
    }
    if (args.size() == 3 && args[0] == QLatin1String("llama")) {
        QNetworkAccessManager network;
        LlamaServer::Launch launch;
        launch.program = args[1];
        launch.model = args[2];
        launch.port = freePort();
        launch.apiKey = QStringLiteral("key");
        launch.outputPath = QStringLiteral("/dev/null");
        launch.readinessPause = std::chrono::milliseconds(20);
        auto *server = new LlamaServer(launch, &network);
        QObject::connect(
            server, &LlamaServer::ready, [server] { say("pid " + QByteArray::number(server->processId())); });
        QObject::connect(server, &LlamaServer::failed, [](const QString &message) {
            say("failed " + message.toUtf8());
            QCoreApplication::exit(1);
        });
        server->start();
        say("ready");
        return app.exec();
    }
    if (args.size() >= 4 && args[0] == QLatin1String("journal")) {
        const auto kind = args[1] == QLatin1String("recording") ? WorkJournal::Kind::recording
                                                                : WorkJournal::Kind::transcription;
        const auto entry = WorkJournal::begin({ kind, args[2], args[3], args.value(4) });
        if (!entry)
            return 2;
        say("ready");
        return app.exec();
    }
    if (args.size() == 4 && args[0] == QLatin1String("record")) {
        test::FakeCaptureBackend backend;
        backend.setDefaultInput(backend.add({ QStringLiteral("usb-mic"), QStringLiteral("USB Mic"), { 1 } }));
        RecordingLog log;
        AudioRecorder recorder(backend, log);
        if (recorder.start(false, std::nullopt))
            return 3;
        const auto entry = WorkJournal::begin(
            { WorkJournal::Kind::recording, args[1], args[2], recorder.tempURL().value_or(QString()) });
        if (!entry)
            return 2;
        // 64 kbit/s are 8 kB a second; the file is on disk once they are.
        const qint64 wanted = args[3].toLongLong() * 8000;
        const std::uint32_t device = backend.capturing();
        while (QFileInfo(*recorder.tempURL()).size() < wanted) {
            backend.feed(
                device, 5, 960, [](int, int, int k, int) { return 0.3f * float((k % 48) < 24 ? 1 : -1); });
            QCoreApplication::processEvents();
        }
        say("ready");
        return app.exec();
    }
    std::fputs("usage: mirvo_helper_parent runner|llama|journal …\n", stderr);
    return 64;
}
