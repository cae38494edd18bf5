#include "recording/models/ModelStore.h"

#include "core/i18n/Localization.h"
#include "platform/network/BoundedRead.h"
#include "recording/models/ModelsFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>

namespace mirvo {

using platform::BoundedRead;

struct ModelStore::Transfer
{
    ModelFile file;
    QNetworkReply *reply = nullptr;
    BoundedRead *read = nullptr; // the reply's child
    std::unique_ptr<QSaveFile> out;
    QCryptographicHash hash { QCryptographicHash::Sha256 };
    qint64 received = 0;
    QByteArray head; // the body's first bytes, as many as the signature has
    QString failure; // our own reason to stop, shown instead of the transfer's error
    bool cancelled = false;
};

namespace {

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

int statusOf(QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Whether the transport itself marks the answer's end: a chunked body ends with its empty chunk,
// an HTTP/2 stream with its last frame. A body without either and without a length ends when the
// connection closes, which a connection that breaks does too.
bool endsOnItsOwn(QNetworkReply *reply)
{
    return reply->rawHeader("Transfer-Encoding").toLower().contains("chunked")
        || reply->attribute(QNetworkRequest::Http2WasUsedAttribute).toBool();
}

qint64 seconds(std::chrono::milliseconds window)
{
    return (window.count() + 999) / 1000;
}

} // namespace

ModelStore::ModelStore(ModelKind kind, QObject *parent)
    : QObject(parent)
    , m_kind(std::move(kind))
{ }

ModelStore::~ModelStore()
{
    // The manager goes with us; its replies must not call back into a half-destroyed store.
    for (const auto &entry : m_transfers) {
        QObject::disconnect(entry.second->reply, nullptr, this, nullptr);
        entry.second->reply->abort();
        entry.second->out->cancelWriting();
    }
}

QStringList ModelStore::tasks() const
{
    QStringList names;
    for (const auto &entry : m_transfers)
        names.append(entry.first);
    return names;
}

bool ModelStore::isAllowedFileName(const QString &fileName)
{
    return !fileName.isEmpty() && !fileName.contains(QLatin1Char('/'))
        && !fileName.contains(QLatin1String("..")) && !fileName.contains(QChar(0));
}

bool ModelStore::worthPublishing(std::optional<double> shown, double fraction)
{
    if (fraction >= 1.0)
        return true;
    // A hundredth computed as a difference of two doubles can come out a hair below 0.01.
    constexpr double step = 0.01 - 1e-9;
    return fraction - shown.value_or(0.0) >= step;
}

void ModelStore::refresh()
{
    const QStringList names
        = QDir(ModelsFolder::whisperModelsDirectory())
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QSet<QString> found;
    for (const QString &name : names) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot > 0 && name.mid(dot + 1).toLower() == m_kind.extension)
            found.insert(name);
    }
    if (found == m_installed)
        return;
    m_installed = found;
    emit installedChanged();
}

void ModelStore::remove(const QString &fileName)
{
    // The name may come from a configuration file: it never reaches outside the folder.
    if (isAllowedFileName(fileName))
        QFile::remove(ModelsFolder::whisperModelsDirectory() + QLatin1Char('/') + fileName);
    refresh();
}

void ModelStore::cancel(const QString &fileName)
{
    const auto it = m_transfers.find(fileName);
    if (it == m_transfers.end())
        return;
    it->second->cancelled = true;
    it->second->reply->abort();
}

bool ModelStore::addressAllowed(const QUrl &url) const
{
    if (url.scheme() == QLatin1String("https"))
        return true;
    return m_loopbackHttpAllowed && url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
}

void ModelStore::setLastError(const QString &message)
{
    if (message == m_lastError)
        return;
    m_lastError = message;
    emit lastErrorChanged();
}

void ModelStore::startDownload(const ModelFile &file)
{
    const QString &name = file.fileName;
    if (m_progress.contains(name))
        return;
    if (!isAllowedFileName(name)) {
        setLastError(L("%@: %@", name, L("this file name is not allowed")));
        return;
    }
    const QUrl url(file.address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return;
    if (!addressAllowed(url)) {
        setLastError(L("%@: %@", name, L("only https addresses are allowed: %@", url.toString())));
        return;
    }
    setLastError({});

    auto transfer = std::make_unique<Transfer>();
    transfer->file = file;
    transfer->out
        = std::make_unique<QSaveFile>(ModelsFolder::whisperModelsDirectory() + QLatin1Char('/') + name);
    if (!transfer->out->open(QIODevice::WriteOnly)) {
        setLastError(L("%@: %@", name, transfer->out->errorString()));
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // The bytes as served: a compressed transfer would make the announced length and the pinned
    // size disagree with what lands on disk.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply *reply = m_network->get(request);
    transfer->reply = reply;
    // Never past the pinned size, nor past what a model of the kind can weigh; an announced length
    // over that is refused before the body comes.
    const qint64 limit = file.bytes > 0 ? std::min(file.bytes, m_kind.maxBytes) : m_kind.maxBytes;
    Transfer *running = transfer.get();
    transfer->read = new BoundedRead(reply, limit,
        [this, running, reply](const QByteArray &chunk) { return take(*running, reply, chunk); });
    transfer->read->setMinimumPace(kMinimumPace, m_paceWindow);
    m_transfers.emplace(name, std::move(transfer));
    connect(reply, &QNetworkReply::redirected, this,
        [this, reply](const QUrl &target) { onRedirected(reply, target); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
    m_progress.insert(name, 0.0);
    emit progressChanged();
}

ModelStore::Transfer *ModelStore::transferOf(QNetworkReply *reply) const
{
    for (const auto &entry : m_transfers) {
        if (entry.second->reply == reply)
            return entry.second.get();
    }
    return nullptr;
}

void ModelStore::onRedirected(QNetworkReply *reply, const QUrl &target)
{
    Transfer *transfer = transferOf(reply);
    if (!transfer)
        return;
    if (addressAllowed(target)) {
        emit reply->redirectAllowed();
        return;
    }
    transfer->failure = L("refused to follow a redirect to %@", target.toString(QUrl::RemoveUserInfo));
    reply->abort();
}

bool ModelStore::take(Transfer &transfer, QNetworkReply *reply, const QByteArray &chunk)
{
    // An error page or a redirect's body is not the model.
    if (statusOf(reply) != 200 || !transfer.failure.isEmpty())
        return true;
    transfer.received += chunk.size();
    // A file that begins wrong is no model, however much of it would follow.
    const qsizetype missing = m_kind.signature.size() - transfer.head.size();
    if (missing > 0) {
        transfer.head += chunk.left(missing);
        if (!m_kind.signature.startsWith(transfer.head)) {
            transfer.failure = notOfKind();
            return false;
        }
    }
    transfer.hash.addData(chunk);
    if (transfer.out->write(chunk) != chunk.size()) {
        transfer.failure = transfer.out->errorString();
        return false;
    }
    publishProgress(transfer, reply);
    return true;
}

void ModelStore::publishProgress(const Transfer &transfer, QNetworkReply *reply)
{
    // Qt Network reports its own progress at most every few tenths of a second; counting here
    // keeps the display moving with the bytes.
    const qint64 expected = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (expected < 1)
        return;
    const QString &name = transfer.file.fileName;
    const double fraction = double(transfer.received) / double(expected);
    const auto shown = m_progress.constFind(name);
    if (!worthPublishing(shown == m_progress.cend() ? std::nullopt : std::optional(*shown), fraction))
        return;
    m_progress.insert(name, fraction);
    emit progressChanged();
}

QString ModelStore::transferProblem(QNetworkReply *reply) const
{
    switch (reply->error()) {
    case QNetworkReply::RemoteHostClosedError:
        return L("the server closed the connection before the file was complete");
    case QNetworkReply::TimeoutError:
        return L("the server stopped sending (nothing for %lld s)", seconds(m_paceWindow));
    default:
        return reply->errorString();
    }
}

QString ModelStore::stopProblem(const Transfer &transfer) const
{
    const BoundedRead &read = *transfer.read;
    switch (read.stop()) {
    case BoundedRead::Stop::tooLarge:
        if (transfer.file.bytes > 0)
            return L("the download has %lld bytes, expected %lld",
                std::max(read.announced(), read.limit() + 1), transfer.file.bytes);
        return L("the file is larger than %@", BoundedRead::sizeText(read.limit()));
    case BoundedRead::Stop::stalled:
        return L("the server stopped sending (nothing for %lld s)", seconds(read.window()));
    case BoundedRead::Stop::tooSlow:
        return L("the server sends too slowly (less than %@ in %lld s)",
            BoundedRead::sizeText(read.minimumPace()), seconds(read.window()));
    case BoundedRead::Stop::none:
    case BoundedRead::Stop::refused:
        break;
    }
    return {};
}

QString ModelStore::notOfKind() const
{
    return L("the download is not a model file of type %@", m_kind.format);
}

QString ModelStore::mismatch(const Transfer &transfer, QNetworkReply *reply) const
{
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid()) {
        if (announced.toLongLong() != transfer.received)
            return L("the server closed the connection before the file was complete");
    } else if (!endsOnItsOwn(reply) && transfer.file.bytes <= 0) {
        // Ended by closing: whole or cut off looks the same, and only a pinned size could tell.
        return L("the server did not announce the file's length, so it cannot be known to be complete");
    }
    if (transfer.file.bytes > 0 && transfer.received != transfer.file.bytes)
        return L("the download has %lld bytes, expected %lld", transfer.received, transfer.file.bytes);
    if (transfer.head != m_kind.signature)
        return notOfKind();
    if (!transfer.file.sha256.isEmpty() && transfer.hash.result().toHex() != transfer.file.sha256.toLower())
        return L("the download does not match its SHA-256 checksum");
    return {};
}

void ModelStore::onFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    const auto it = std::find_if(m_transfers.begin(), m_transfers.end(),
        [reply](const auto &entry) { return entry.second->reply == reply; });
    if (it == m_transfers.end())
        return;
    const std::unique_ptr<Transfer> transfer = std::move(it->second);
    m_transfers.erase(it);
    const QString &name = transfer->file.fileName;
    const int status = statusOf(reply);

    QString error;
    bool landed = false;
    if (transfer->cancelled) {
        // Asked for: no message.
    } else if (!transfer->failure.isEmpty()) {
        error = L("%@: %@", name, transfer->failure);
    } else if (status != 0 && status != 200) {
        error = L("%@: server responded with status %lld", name, status);
    } else if (transfer->read->stop() != BoundedRead::Stop::none) {
        error = L("%@: %@", name, stopProblem(*transfer));
    } else if (reply->error() != QNetworkReply::NoError) {
        error = L("%@: %@", name, transferProblem(reply));
    } else if (const QString wrong = mismatch(*transfer, reply); !wrong.isEmpty()) {
        error = L("%@: %@", name, wrong);
    } else {
        landed = true;
        if (!transfer->out->commit())
            error = L("%@: %@", name, transfer->out->errorString());
    }
    if (!landed)
        transfer->out->cancelWriting();
    if (!error.isEmpty())
        setLastError(error);
    if (landed)
        refresh();
    m_progress.remove(name);
    emit progressChanged();
}

} // namespace mirvo
