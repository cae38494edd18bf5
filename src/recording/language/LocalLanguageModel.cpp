/*
 * Answers prompts by running a helper process and posting chat requests to it over loopback HTTP.
 * A request passes from generate through ensureServer, which reuses or starts a helper, to send,
 * which posts it and sorts the reply; failures travel back as messages on the same callback.
 * Requests that arrive during a start wait in Private and are looked at again by finishStart. The
 * signals of the helper drive the rest: ready and failed end a start, while ended leads to
 * processEnded, which counts unexpected ends.
 */
#include "recording/language/LocalLanguageModel.h"

#include "core/config/Config.h"
#include "core/i18n/Localization.h"
#include "platform/network/BoundedRead.h"
#include "platform/paths/Paths.h"
#include "recording/language/ChatCompletion.h"
#include "recording/language/LanguageModelLog.h"
#include "recording/language/LlamaServer.h"
#include "recording/models/ModelsFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <utility>
#include <vector>

namespace mirvo {

namespace {

// Checked in this order: an earlier word wins over the order of the names.
const char *const preferenceWords[] = { "4b-instruct-2507-q8", "4b-instruct-2507", "qwen3-4b", "qwen3-1.7b" };

// A chat answer holds at most the tokens asked for, some kilobytes; a helper that sends more than
// this is not answering.
constexpr qint64 maxAnswerBytes = 8 * 1024 * 1024;

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

struct LocalLanguageModel::Private
{
    explicit Private(Options o)
        : options(std::move(o))
    { }

    Options options;
    QNetworkAccessManager *network = nullptr;
    // Set by processEnded at the second unexpected end and never cleared; while it is set,
    // available says false and generate refuses at once.
    std::optional<QString> disabledReason;
    // Turns null by itself when the helper object is destroyed. The signal handlers compare it
    // with their own helper to learn whether the news still concerns the current one.
    QPointer<LlamaServer> server; // the helper started last, while it runs
    // Stays at the last port after the helper ends; 0 means that no start has got as far as
    // choosing one.
    quint16 port = 0;
    // Set when a start begins, not when the helper is ready, so a name here does not yet mean that
    // the helper answers.
    std::optional<QString> loadedModel;
    // True from the moment ensureServer commits to a start until finishStart; requests made
    // meanwhile queue in waiting.
    bool starting = false;
    QString apiKey; // in memory only, for the lifetime of one helper
    // Not reset by a successful run in between: the second unexpected end disables the model
    // however much later it comes.
    bool crashed = false;
    // Requests that came while a start was under way; served when it ends.
    std::vector<std::pair<QString, Ready>> waiting;
};

LocalLanguageModel &LocalLanguageModel::shared()
{
    // Made once and never deleted, so no destructor has to run during static teardown, when the Qt
    // application is already gone.
    static auto *const instance = [] {
        auto *model = new LocalLanguageModel(Options {});
        // The helper never outlives the program; ending it this way is no crash and no report.
        if (auto *app = QCoreApplication::instance())
            connect(app, &QCoreApplication::aboutToQuit, model, [model] { model->stop(); });
        return model;
    }();
    return *instance;
}

LocalLanguageModel::LocalLanguageModel(Options options, QObject *parent)
    : LanguageModelClient(parent)
    , d(new Private(std::move(options)))
{
    d->network = new QNetworkAccessManager(this);
    // Loopback only: a proxy from the environment has no business with these requests.
    d->network->setProxy(QNetworkProxy::NoProxy);
}

LocalLanguageModel::~LocalLanguageModel()
{
    delete d;
}

bool LocalLanguageModel::available(const Config &config) const
{
    // Goes from cheap to costly: the file system is searched for helper and model only when the
    // setting and the crash state allow a request.
    return config.localModelEnabled == true && !d->disabledReason && !helperProgram().isEmpty()
        && activeModel(config).has_value();
}

void LocalLanguageModel::generate(const Config &config, const std::optional<QString> &system,
    const QString &user, int maxTokens, QObject *context, Done done)
{
    // A null QPointer alone cannot tell "no context was given" from "the context has been
    // destroyed", so guarded remembers which it was. Without a context done is called in any case,
    // with one only while it lives.
    const QPointer<QObject> guard(context);
    const bool guarded = context != nullptr;
    // Always after the call returned, even for an answer known at once.
    auto answer = [this, guard, guarded, done](const LanguageModelResult &result) {
        // The timer is bound to this object, so no answer is delivered after the model is
        // destroyed. The guard is tested when the timer fires, which covers a context that dies
        // between the answer and its delivery.
        QTimer::singleShot(0, this, [guard, guarded, done, result] {
            if (!guarded || guard)
                done(result);
        });
    };
    auto fail = [answer](const QString &message) { answer(LanguageModelResult { std::nullopt, message }); };
    // The first reason that holds is the one reported: disabled after crashes comes before turned
    // off, and that before a missing model file. A missing helper program shows up only later, in
    // ensureServer.
    if (d->disabledReason)
        return fail(L("Language model disabled: %@", *d->disabledReason));
    if (config.localModelEnabled != true)
        return fail(L("Language model turned off in Settings"));
    const std::optional<QString> model = activeModel(config);
    if (!model)
        return fail(L("No language model loaded — Settings → AI Connection"));
    const QString path = *model;
    // The callback runs within this call when a helper already serves this model, or much later
    // after a start. It therefore holds copies of the path and the prompts, not references to the
    // caller's arguments.
    ensureServer(
        path, [this, path, system, user, maxTokens, answer, fail](const std::optional<QString> &error) {
            if (error)
                fail(*error);
            else
                send(path, system, user, maxTokens, answer);
        });
}

std::optional<QString> LocalLanguageModel::disabledReason() const
{
    return d->disabledReason;
}

void LocalLanguageModel::stop()
{
    d->loadedModel.reset();
    // The pointer is emptied before the helper is told to stop. An ended signal that follows then
    // finds no match in its handler and is not counted as a crash.
    if (QPointer<LlamaServer> server = std::exchange(d->server, nullptr))
        server->stop();
}

QString LocalLanguageModel::helperProgram() const
{
    // A helper named in the options is final: when it is not an executable file the result is
    // empty, and the usual search is not tried.
    if (d->options.helper.isEmpty())
        return platform::Paths::findHelper(QStringLiteral("llama-server"));
    const QFileInfo info(d->options.helper);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

std::optional<QString> LocalLanguageModel::activeModel(const Config &config) const
{
    const QString folder
        = d->options.modelsDir.isEmpty() ? ModelsFolder::whisperModelsDirectory() : d->options.modelsDir;
    const QString chosen = config.localModelFile.value_or(QString());
    // A chosen name is a file of the models folder, never a way out of it.
    if (!chosen.isEmpty() && !chosen.contains(QLatin1Char('/')) && !chosen.contains(QStringLiteral(".."))) {
        const QFileInfo info(QDir(folder).filePath(chosen));
        if (info.isFile())
            return info.absoluteFilePath();
    }
    // Reached when nothing was chosen, when the name was refused, or when its file is gone: the
    // request then uses the folder's best match instead of failing.
    return preferredModel(folder);
}

std::optional<QString> LocalLanguageModel::preferredModel(const QString &modelsDir)
{
    QStringList models;
    const QDir folder(modelsDir);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (QFileInfo(name).suffix().toLower() == QStringLiteral("gguf"))
            models.append(name);
    }
    if (models.isEmpty())
        return std::nullopt;
    // Sorting makes the choice independent of the directory's order. With "qwen3-1.7b-a.gguf" and
    // "qwen3-4b-a.gguf" the first sorts ahead, yet the second is taken, because the word
    // "qwen3-4b" is tried before "qwen3-1.7b".
    std::sort(models.begin(), models.end());
    for (const char *word : preferenceWords) {
        for (const QString &name : std::as_const(models)) {
            if (name.toLower().contains(QLatin1String(word)))
                return folder.absoluteFilePath(name);
        }
    }
    return folder.absoluteFilePath(models.first());
}

std::optional<quint16> LocalLanguageModel::freePort()
{
    QTcpServer probe;
    // Port 0 lets the system choose. The probe has to be closed again before the helper can listen
    // on the same number.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return std::nullopt;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

quint16 LocalLanguageModel::port() const
{
    return d->port;
}

bool LocalLanguageModel::crashed() const
{
    return d->crashed;
}

std::optional<QString> LocalLanguageModel::loadedModel() const
{
    return d->loadedModel;
}

qint64 LocalLanguageModel::helperProcessId() const
{
    return d->server && d->server->running() ? d->server->processId() : 0;
}

void LocalLanguageModel::ensureServer(const QString &model, Ready ready)
{
    // Asked before the running helper is considered: during a start the server and its model name
    // are already set, so the test below could pass for a helper that does not answer yet.
    if (d->starting) {
        d->waiting.emplace_back(model, std::move(ready));
        return;
    }
    const QString name = fileName(model);
    if (d->server && d->server->running() && d->loadedModel == name)
        return ready(std::nullopt);
    // From here on the early exits go through finishStart, which clears the flag. A plain return
    // would leave later requests in the queue with nothing to wake them.
    d->starting = true;
    // A helper for another model file ends here; that is no crash.
    stop();
    const QString program = helperProgram();
    if (program.isEmpty())
        return finishStart(ready,
            L("llama-server is missing — install it into libexec/mirvo beside the program or on PATH"));
    const std::optional<quint16> port = freePort();
    if (!port)
        return finishStart(ready, L("No free port for the language model helper"));
    d->port = *port;
    // Port and key are replaced together before the launch, since send reads both from here and
    // they must belong to the same helper.
    d->apiKey = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();

    auto *server = new LlamaServer(
        LlamaServer::Launch { program, model, *port, d->apiKey, LanguageModelLog::serverLogPath(),
            d->options.readinessPause, d->options.readinessAttempts },
        d->network, this);
    const quint16 chosenPort = *port;
    connect(server, &LlamaServer::ready, this, [this, name, chosenPort, ready](double seconds) {
        LanguageModelLog::shared().recordRun(L("Helper started, model %1$@ loaded in %2$.1f s (port %3$lld)",
            name, seconds, qint64(chosenPort)));
        finishStart(ready, std::nullopt);
    });
    // Only the helper that is still current is torn down. stop also clears the model name, so the
    // next request starts afresh instead of matching a helper that never became ready.
    connect(server, &LlamaServer::failed, this, [this, server, ready](const QString &message) {
        if (d->server == server)
            stop();
        finishStart(ready, message);
    });
    connect(server, &LlamaServer::ended, this, [this, server](int status) {
        if (d->server == server)
            processEnded(status);
    });
    // Set before start, because the handlers above compare against it: a signal sent from within
    // start must already find its helper here.
    d->server = server;
    d->loadedModel = name;
    server->start();
}

// Ends a start, successful or not. The queue is taken out before it is served, since ensureServer
// may fill it again: with X loaded and X, Y, X waiting, the first is served at once, the second
// starts a helper for Y, and the third queues anew.
void LocalLanguageModel::finishStart(const Ready &ready, const std::optional<QString> &error)
{
    // Cleared before the callbacks run; otherwise a request made from within them, and the waiting
    // ones too, would only be queued again.
    d->starting = false;
    ready(error);
    // Each waiting request looks again: the new helper serves it, or it starts its own.
    for (auto &[model, next] : std::exchange(d->waiting, {}))
        ensureServer(model, std::move(next));
}

void LocalLanguageModel::send(const QString &model, const std::optional<QString> &system, const QString &user,
    int maxTokens, const std::function<void(const LanguageModelResult &)> &answer)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/v1/chat/completions").arg(d->port)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Authorization", "Bearer " + d->apiKey.toLatin1());
    // Qt takes milliseconds as an int: the default of 300 s becomes 300000.
    request.setTransferTimeout(int(d->options.requestTimeout.count()));
    // The answer comes from this helper or not at all.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const QByteArray body = ChatCompletion::requestBody(system, user, maxTokens);
    // Started just before the post, so the time covers the wait, the generation and the transfer,
    // but not the loading of the model.
    QElapsedTimer clock;
    clock.start();
    QNetworkReply *reply = d->network->post(request, body);
    auto *read = new platform::BoundedRead(reply, maxAnswerBytes);
    const QString name = fileName(model);
    // Remembers which helper was asked, because d->server may be empty or another one by the time
    // the answer comes.
    const QPointer<LlamaServer> helper = d->server;
    connect(reply, &QNetworkReply::finished, this, [this, reply, read, clock, name, helper, answer] {
        reply->deleteLater();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        const auto fail = [answer](const QString &message) {
            answer(LanguageModelResult { std::nullopt, message });
        };
        // Asked first, so that an answer over the limit gets this message even when the reply
        // carries an error of its own.
        if (read->stop() != platform::BoundedRead::Stop::none)
            return fail(L("Language model: the answer is larger than %@",
                platform::BoundedRead::sizeText(read->limit())));
        // Qt sets an error for statuses such as 500 as well, so the error alone does not tell a
        // broken transport from a refusal. Such a status goes on to the branch below, where the
        // body is logged.
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // No answer at all, or one cut off on the way: the transport's own words, and no report.
        if (!status.isValid() || (status.toInt() == 200 && reply->error() != QNetworkReply::NoError))
            return fail(reply->errorString());
        const QByteArray text = read->body();
        // The text is only log detail; the parser below gets the raw bytes. Decoding happens on
        // the assignment to detail, so hasError can be asked only after it, and a body that is not
        // UTF-8 leaves the detail empty.
        auto decoder = QStringDecoder(QStringDecoder::Utf8);
        QString detail = decoder(text);
        if (decoder.hasError())
            detail.clear();
        // A redirect ends here too, because it is not followed.
        if (status.toInt() != 200) {
            LanguageModelLog::shared().record(QStringLiteral("Request"),
                QStringLiteral("Server responded with status %1").arg(status.toInt()), detail);
            return fail(L("Language model: request failed (details in the log)"));
        }
        // Three outcomes: a body that is not JSON brings its own message and is not logged, a
        // readable one yields the content, and anything else is logged with its body.
        const ChatCompletion::Reading reading = ChatCompletion::read(text);
        if (const auto *error = std::get_if<ChatCompletion::NotJson>(&reading))
            return fail(error->message);
        const auto *content = std::get_if<ChatCompletion::Content>(&reading);
        if (!content) {
            LanguageModelLog::shared().record(
                QStringLiteral("Request"), QStringLiteral("Response not readable"), detail);
            return fail(L("Language model: response not readable (details in the log)"));
        }
        // 60 tokens in 2.5 s give 24 tokens/s; a measured time of zero gives a rate of 0 instead
        // of a division by zero.
        const double rate = seconds > 0 ? double(content->tokens) / seconds : 0;
        // A helper that ended right after answering has already reported that; its report is the
        // newer news and stays, so the run is not logged over it.
        if (helper && d->server == helper)
            LanguageModelLog::shared().recordRun(L("Model %1$@ — %2$lld tokens in %3$.2f s (%4$.1f tokens/s)",
                name, content->tokens, seconds, rate));
        answer(LanguageModelResult { LanguageModelReply { content->text, content->tokens, seconds }, {} });
    });
}

void LocalLanguageModel::processEnded(int status)
{
    // With pointer and name cleared, the next ensureServer finds no helper and starts one, unless
    // generate refuses before that.
    d->server = nullptr;
    d->loadedModel.reset();
    const QString detail = QStringLiteral("Server output: ") + LanguageModelLog::serverLogPath();
    if (!d->crashed) {
        d->crashed = true;
        LanguageModelLog::shared().record(QStringLiteral("Runtime"),
            QStringLiteral(
                "llama-server terminated unexpectedly (status %1) — the next request restarts it once")
                .arg(status),
            detail);
        return;
    }
    // Stored before the signal goes out, so that a listener asking for disabledReason already gets
    // the text.
    d->disabledReason
        = L("Helper crashed twice (status %lld) — feature off until the app restarts", qint64(status));
    LanguageModelLog::shared().record(QStringLiteral("Runtime"),
        QStringLiteral("llama-server terminated again (status %1), feature disabled").arg(status), detail);
    emit disabledReasonChanged();
}

} // namespace mirvo
