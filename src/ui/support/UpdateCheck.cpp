/*
 * Fetches the feed, compares its entry for the chosen channel with the running version and keeps
 * the resulting offer. A check runs from check() through fetch() to finish(), which sets the offer
 * and the result text and then emits checked(). The time of the last check and the skipped version
 * lie in the user defaults and so outlast the process.
 */
#include "ui/support/UpdateCheck.h"

#include "core/i18n/Localization.h"
#include "core/support/AppVersion.h"
#include "core/support/Appcast.h"
#include "core/support/VersionCompare.h"
#include "core/work/QtScheduler.h"
#include "platform/desktop/LinkOpener.h"
#include "platform/net/HttpGet.h"
#include "platform/network/BoundedRead.h"
#include "platform/settings/UserDefaults.h"

#include <QFile>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace mirvo {

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

double secondsSince1970(const QDateTime &at)
{
    return double(at.toMSecsSinceEpoch()) / 1000.0;
}

QString tooLarge()
{
    return L("the answer is larger than %@", platform::BoundedRead::sizeText(UpdateCheck::kMaxFeedBytes));
}

} // namespace

UpdateCheck::UpdateCheck(std::shared_ptr<Scheduler> scheduler, QObject *parent)
    : QObject(parent)
    , m_scheduler(std::move(scheduler))
{ }

UpdateCheck::~UpdateCheck() = default;

UpdateCheck &UpdateCheck::shared()
{
    // Never deleted, so its destructor does not run while statics are torn down at exit, when the
    // application object may be gone.
    static UpdateCheck *checker = new UpdateCheck(std::make_shared<QtScheduler>());
    return *checker;
}

void UpdateCheck::start(const Config &config)
{
    // Runs even when the last check was less than a day ago; only the timer goes through
    // checkIfDue().
    check(config, false);
    // Dropping the old timer stops it; the new one keeps this configuration.
    m_timer = m_scheduler->every(kTimerMs, [this, config] { checkIfDue(config); });
}

void UpdateCheck::checkIfDue(const Config &config)
{
    // A missing value reads as 0, so a check is due at once. Otherwise a look 18 hours after the
    // last check gives 64,800 seconds and waits, one at 24 hours gives 86,400 and checks.
    const double last = platform::UserDefaults::standard().value(key(kLastCheckKey)).toDouble();
    if (secondsSince1970(m_scheduler->now()) - last >= kDueSeconds)
        check(config, false);
}

void UpdateCheck::check(const Config &config, bool force)
{
    // First, whatever follows: a check that fails also waits a day before the next automatic one.
    platform::UserDefaults::standard().setValue(key(kLastCheckKey), secondsSince1970(m_scheduler->now()));
    const QString address = config.updateFeed.value_or(key(kDefaultFeed));
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid()) {
        // This outcome is told before check() returns, the others later from the event loop. An
        // offer made earlier stays.
        setLastResult(L("Invalid address: %@", address));
        emit checked();
        return;
    }
    // The configuration is captured by copy because the answer comes after check() has returned.
    fetch(url, [this, config, force](const Response &response) { finish(config, force, response); });
}

void UpdateCheck::fetch(const QUrl &url, std::function<void(const Response &)> done)
{
    if (url.isLocalFile()) {
        // A file has no status to check. Answered later, as a request would be.
        // A file is held to the same limit: it may be a device that never ends.
        Response response;
        QFile file(url.toLocalFile());
        // Reading one byte past the limit tells a full file from an oversized one: 1,048,576 bytes
        // pass, 1,048,577 are refused.
        if (!file.open(QIODevice::ReadOnly))
            response.error = file.errorString();
        else if (QByteArray body = file.read(kMaxFeedBytes + 1); body.size() > kMaxFeedBytes)
            response.error = tooLarge();
        else if (file.error() != QFileDevice::NoError)
            response.error = file.errorString();
        else
            response.body = std::move(body);
        QMetaObject::invokeMethod(
            this, [response, done] { done(response); }, Qt::QueuedConnection);
        return;
    }
    // One manager per request, gone with its reply. A proxy from the environment must not take
    // requests to this machine.
    auto *manager = new QNetworkAccessManager(this);
    if (platform::HttpGet::isSafeDownload(url) && url.scheme() == QLatin1String("http"))
        manager->setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Redirects from https down to http are not followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply *reply = manager->get(request);
    auto *read = new platform::BoundedRead(reply, kMaxFeedBytes);
    // The manager is the context and a child of this checker, so the handler cannot run once the
    // checker is destroyed.
    connect(reply, &QNetworkReply::finished, manager, [reply, read, manager, done] {
        Response response;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid())
            response.status = status.toInt();
        // The size limit is asked first so that its reason wins over the reply's own error. A 404
        // also sets a reply error, but its status leads to the body branch, and finish() can then
        // name the HTTP code.
        if (read->stop() != platform::BoundedRead::Stop::none)
            response.error = tooLarge();
        else if (reply->error() == QNetworkReply::NoError || response.status)
            response.body = read->body();
        else
            response.error = reply->errorString();
        reply->deleteLater();
        manager->deleteLater();
        done(response);
    });
}

void UpdateCheck::finish(const Config &config, bool force, const Response &response)
{
    // Files carry no status and pass this test. An oversized answer with status 200 passes too and
    // is reported below, since it has no body. Failed checks and an empty channel leave an earlier
    // offer standing; only a successful comparison changes it.
    if (response.status && *response.status != 200) {
        setLastResult(L("No update information (HTTP %lld).", *response.status));
    } else if (!response.body) {
        setLastResult(L("Check failed: %@", response.error));
    } else {
        const std::variant<Appcast, QString> decoded = Appcast::decode(*response.body);
        if (const QString *error = std::get_if<QString>(&decoded)) {
            setLastResult(L("Check failed: %@", *error));
        } else if (const std::optional<UpdateEntry> &entry
                   = std::get<Appcast>(decoded).entryFor(config.updateChannel);
                   !entry) {
            setLastResult(L("No version in the selected channel."));
        } else if (compare(entry->version, currentVersion()) <= 0) {
            setAvailable(std::nullopt);
            setLastResult(L("Mirvo %@ is up to date.", currentVersion()));
        } else {
            const QVariant skipped = platform::UserDefaults::standard().value(key(kSkippedKey));
            // Compared as exact text: with "2.1" skipped, an automatic check hides 2.1 but offers
            // 2.2, and a forced check offers both. The result text names the version even when the
            // offer is held back.
            const bool wasSkipped = !force && skipped.isValid() && skipped.toString() == entry->version;
            setAvailable(wasSkipped ? std::nullopt : entry);
            setLastResult(L("Version %@ available.", entry->version));
        }
    }
    // Comes last, so listeners find both the offer and the result text up to date; during
    // availableChanged the text is still the previous one.
    emit checked();
}

void UpdateCheck::skip()
{
    // The version has to be stored before the offer is cleared, which drops it.
    if (m_available)
        platform::UserDefaults::standard().setValue(key(kSkippedKey), m_available->version);
    setAvailable(std::nullopt);
}

void UpdateCheck::openDownload()
{
    if (m_available) {
        const QUrl url(m_available->url, QUrl::StrictMode);
        if (platform::LinkOpener::isWebPage(url))
            platform::LinkOpener::open(url);
    }
    // Nothing is stored as skipped, so a later check can offer the same version again.
    setAvailable(std::nullopt);
}

int UpdateCheck::compare(const QString &a, const QString &b)
{
    return VersionCompare::compare(a, b);
}

QString UpdateCheck::currentVersion()
{
    return AppVersion::current();
}

void UpdateCheck::setAvailable(const std::optional<UpdateEntry> &entry)
{
    // An unchanged offer sends no signal; setLastResult() below signals each time, even for the
    // same text.
    if (m_available == entry)
        return;
    m_available = entry;
    emit availableChanged();
}

void UpdateCheck::setLastResult(const QString &text)
{
    m_lastResult = text;
    emit lastResultChanged();
}

} // namespace mirvo
