#pragma once

#include "core/config/Config.h"
#include "core/support/UpdateEntry.h"
#include "core/work/WorkItem.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace mirvo {

class Scheduler;

// Looks in the update feed for a newer version of the program and offers it (`available`) to the
// sidebar's update banner; it never downloads or installs anything itself. One check at every
// start of the window, then every 6 hours a look whether a day has passed since the last check
// began. Main thread only; checks are not serialised, the last to finish wins.
class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kTimerMs = 21'600'000; // 6 hours
    static constexpr double kDueSeconds = 86'400; // a day
    static constexpr int kTimeoutMs = 10'000;
    // A feed is a few entries; a longer answer is refused while it comes.
    static constexpr qint64 kMaxFeedBytes = 1024 * 1024;
    static constexpr const char *kDefaultFeed = "https://mirvo.de/appcast.json";
    static constexpr const char *kLastCheckKey = "update.lastCheck";
    static constexpr const char *kSkippedKey = "update.skipped";

    explicit UpdateCheck(std::shared_ptr<Scheduler> scheduler, QObject *parent = nullptr);
    ~UpdateCheck() override;

    // The window's checker, over the real clock; made on first use and kept for the process.
    static UpdateCheck &shared();

    // The newer version on offer; none for no banner.
    const std::optional<UpdateEntry> &available() const { return m_available; }
    // The outcome of the last finished check, kept while the next one runs.
    const std::optional<QString> &lastResult() const { return m_lastResult; }

    // Checks now and (re)starts the 6-hour timer with this configuration.
    void start(const Config &config);
    // One whole check; every outcome is told through lastResult() and available(). A forced check
    // offers even the version the user skipped.
    void check(const Config &config, bool force);
    // A check unless the last one began less than a day ago.
    void checkIfDue(const Config &config);
    // The banner's "Later": this version is not offered again by the automatic checks.
    void skip();
    // The banner's "Download": opens the version's page in the browser when it is a web address,
    // and ends the offer either way.
    void openDownload();

    static int compare(const QString &a, const QString &b);
    static QString currentVersion();

signals:
    void availableChanged();
    void lastResultChanged();
    // After each finished check, whatever its outcome.
    void checked();

private:
    struct Response
    {
        std::optional<QByteArray> body;
        std::optional<int> status; // HTTP answers only
        QString error;
    };
    void fetch(const QUrl &url, std::function<void(const Response &)> done);
    void finish(const Config &config, bool force, const Response &response);
    void setAvailable(const std::optional<UpdateEntry> &entry);
    void setLastResult(const QString &text);

    std::shared_ptr<Scheduler> m_scheduler;
    std::optional<UpdateEntry> m_available;
    std::optional<QString> m_lastResult;
    WorkItem m_timer;
};

} // namespace mirvo
